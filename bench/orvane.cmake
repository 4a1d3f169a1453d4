# Orvane's cold start until its window is visible, against Notepad in the same prefix (scripts/bench orvane).
add_executable(orvane_bench EXCLUDE_FROM_ALL orvane_start.cpp)
target_compile_definitions(orvane_bench PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>")
target_link_libraries(orvane_bench PRIVATE e2e_driver)
add_dependencies(orvane_bench Orvane)

# Folder mode on a folder of 100,000 files against a bare enumeration of it (scripts/bench orvane_folder).
add_executable(orvane_folder_bench EXCLUDE_FROM_ALL orvane_folder.cpp)
target_compile_definitions(orvane_folder_bench PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>")
target_link_libraries(orvane_folder_bench PRIVATE e2e_driver psapi)
add_dependencies(orvane_folder_bench Orvane)

# A drop of 10,000 files on the window against a bare enumeration of them, and its memory
# (scripts/bench orvane_drop).
add_executable(orvane_drop_bench EXCLUDE_FROM_ALL orvane_drop.cpp ${PROJECT_SOURCE_DIR}/listbuilder/res/orvane.rc)
target_include_directories(orvane_drop_bench PRIVATE ${PROJECT_SOURCE_DIR}/listbuilder
                                                     ${PROJECT_BINARY_DIR}/listbuilder/generated)
target_link_libraries(orvane_drop_bench PRIVATE orvane_window)
# Its resources need the icon that Orvane's build draws.
add_dependencies(orvane_drop_bench Orvane)
