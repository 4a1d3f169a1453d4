# Orvane driven under Wine with real keyboard and mouse input: modes, exits, colours, the list file commands.
add_executable(orvane_e2e orvane_app.cpp orvane_e2e.cpp orvane_files_e2e.cpp orvane_resources_e2e.cpp
                          orvane_folder_e2e.cpp)
target_link_libraries(orvane_e2e PRIVATE e2e_driver GTest::gtest_main version)
target_include_directories(orvane_e2e PRIVATE ${PROJECT_SOURCE_DIR}/listbuilder/res)
set(ORVANE_SHOTS ${CMAKE_CURRENT_BINARY_DIR}/orvane-shots)
file(MAKE_DIRECTORY ${ORVANE_SHOTS})
target_compile_definitions(orvane_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>" ORVANE_SHOTS="${ORVANE_SHOTS}")
add_dependencies(orvane_e2e Orvane)
# Some cases write c:\windows\temp\diaporama.ima, in the folder Tessil's tests use.
discover_desktop_tests(orvane_e2e windows_temp)
# Orvane started from a deleted current folder: only a shell can start it so, then the case above checks it.
add_test(NAME OrvaneFolderStart.FromACurrentFolderThatWasDeleted
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/orvane_start_deleted.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:Orvane> $<TARGET_FILE:orvane_e2e>)
set_tests_properties(OrvaneFolderStart.FromACurrentFolderThatWasDeleted PROPERTIES
                     LABELS desktop RESOURCE_LOCK "desktop;windows_temp" TIMEOUT 120)
