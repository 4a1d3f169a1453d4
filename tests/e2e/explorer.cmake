# Pictures given to Orvane from Explorer: a real OLE drag of files (shared with the in-process drop tests of
# listbuilder/), Orvane.exe started with paths, alone and beside another.
add_library(e2e_drag STATIC drag_files.cpp)
target_link_libraries(e2e_drag PUBLIC e2e_driver ole32 shell32 uuid)

add_executable(orvane_explorer_e2e orvane_explorer_e2e.cpp)
target_link_libraries(orvane_explorer_e2e PRIVATE e2e_drag GTest::gtest_main)
target_include_directories(orvane_explorer_e2e PRIVATE ${PROJECT_SOURCE_DIR}/listbuilder/res
                                                       ${PROJECT_SOURCE_DIR}/listbuilder/tests)
target_compile_definitions(orvane_explorer_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>")
add_dependencies(orvane_explorer_e2e Orvane)
discover_desktop_tests(orvane_explorer_e2e windows_temp)
# The README's picture of a drop.
target_link_libraries(orvane_screenshots PRIVATE e2e_drag)
