# The slideshow list file: line building (portable) and the append operation, Notepad and deletion (Win32).
add_library(orvane_core STATIC core/list_lines.cpp)
target_include_directories(orvane_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

if(WIN32)
  add_library(orvane_listfile STATIC win/list_file.cpp win/failure.cpp)
  target_include_directories(orvane_listfile PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(orvane_listfile PUBLIC orvane_core)
endif()
