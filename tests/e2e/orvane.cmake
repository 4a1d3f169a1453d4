# Orvane driven under Wine with real keyboard and mouse input: modes, exits, colours, the list file commands.
add_executable(orvane_e2e orvane_app.cpp orvane_e2e.cpp orvane_files_e2e.cpp orvane_resources_e2e.cpp)
target_link_libraries(orvane_e2e PRIVATE e2e_driver GTest::gtest_main version)
target_include_directories(orvane_e2e PRIVATE ${PROJECT_SOURCE_DIR}/listbuilder/res)
set(ORVANE_SHOTS ${CMAKE_CURRENT_BINARY_DIR}/orvane-shots)
file(MAKE_DIRECTORY ${ORVANE_SHOTS})
target_compile_definitions(orvane_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>" ORVANE_SHOTS="${ORVANE_SHOTS}")
add_dependencies(orvane_e2e Orvane)
# Every case holds the focus, and some write c:\windows\temp\diaporama.ima in the folder Tessil's tests use.
# discover_tests cannot pass a list of locks, so a script run after the discovered tests sets both.
discover_tests(orvane_e2e RESOURCE_LOCK desktop)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/orvane_e2e_locks.cmake
     "if(orvane_e2e_TESTS)\n  set_tests_properties(\${orvane_e2e_TESTS} PROPERTIES RESOURCE_LOCK \"desktop;windows_temp\")\nendif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/orvane_e2e_locks.cmake)
