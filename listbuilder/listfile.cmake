# The slideshow list file: line building (portable) and the append operation, Notepad and deletion (Win32).
add_library(orvane_core STATIC core/list_lines.cpp)
target_include_directories(orvane_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(orvane_list_lines_tests tests/list_lines_test.cpp)
target_link_libraries(orvane_list_lines_tests PRIVATE orvane_core GTest::gtest_main)
discover_tests(orvane_list_lines_tests)

if(WIN32)
  add_library(orvane_listfile STATIC win/list_file.cpp win/failure.cpp)
  target_include_directories(orvane_listfile PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(orvane_listfile PUBLIC orvane_core)

  add_executable(orvane_list_file_tests tests/list_file_test.cpp tests/list_failure_test.cpp)
  target_link_libraries(orvane_list_file_tests PRIVATE orvane_listfile GTest::gtest_main)
  discover_tests(orvane_list_file_tests)
endif()
