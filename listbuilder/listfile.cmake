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
  target_link_libraries(orvane_list_file_tests PRIVATE orvane_listfile e2e_driver GTest::gtest_main)
  # Another process at the list file: one that holds it, or appends to it at the same time.
  add_executable(list_append_probe tests/list_append_probe.cpp)
  target_link_libraries(list_append_probe PRIVATE orvane_listfile)
  target_link_options(list_append_probe PRIVATE -municode)
  add_dependencies(orvane_list_file_tests list_append_probe)
  target_compile_definitions(orvane_list_file_tests PRIVATE LIST_APPEND_PROBE="$<TARGET_FILE:list_append_probe>")
  discover_tests(orvane_list_file_tests)

  add_executable(orvane_list_notepad_tests tests/list_notepad_test.cpp)
  target_link_libraries(orvane_list_notepad_tests PRIVATE orvane_listfile e2e_driver GTest::gtest_main)
  add_executable(list_args_probe tests/list_args_probe.cpp)
  add_dependencies(orvane_list_notepad_tests list_args_probe)
  discover_desktop_tests(orvane_list_notepad_tests)

  # A real disk-full failure: a small tmpfs mounted around the test (skipped where mounting is not allowed).
  add_small_disk(list 256k)
  add_executable(orvane_list_disk_full_tests tests/list_disk_full_test.cpp)
  target_link_libraries(orvane_list_disk_full_tests PRIVATE orvane_listfile GTest::gtest_main)
  target_compile_definitions(orvane_list_disk_full_tests PRIVATE LIST_SMALL_DISK="${SMALL_DISK_list}")
  # Each case fills the one small disk: they take turns.
  discover_tests(orvane_list_disk_full_tests FIXTURES_REQUIRED small_disk_list RESOURCE_LOCK small_disk_list)
endif()
