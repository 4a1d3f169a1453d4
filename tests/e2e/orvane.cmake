# Orvane driven under Wine with real keyboard and mouse input: modes, exits, colours, the list file commands.
# The Orvane programs' e2e code finds the window by the class principale_class.hpp names, and its texts and
# controls by resource.h.
set(ORVANE_E2E_INCLUDES ${PROJECT_SOURCE_DIR}/listbuilder ${PROJECT_SOURCE_DIR}/listbuilder/res
                        ${PROJECT_SOURCE_DIR}/listbuilder/tests)

# Orvane's modes, exits, colours and list file commands; faults once seen in the window, each driven as it was
# met (one needs a window whose handlers throw); file-by-file mode through the system's open-file dialog; what
# screen readers hear, read through oleacc, after the moves that fill the window; the keyboard alone; the
# window "Liste du diaporama", whose states the test names by the core's own table of their texts, and whose
# questions it answers by the keys of the window's own table; its preview and thumbnails, of pictures the test
# encodes itself with WIC; its keys, focus and painting after a maximise.
add_executable(orvane_e2e orvane_app.cpp orvane_e2e.cpp orvane_faults_e2e.cpp orvane_file_e2e.cpp
                          orvane_files_e2e.cpp orvane_folder_e2e.cpp orvane_keys_e2e.cpp orvane_liste_e2e.cpp orvane_liste_window.cpp
                          orvane_liste_disk_e2e.cpp orvane_liste_questions_e2e.cpp orvane_liste_save_e2e.cpp
                          orvane_liste_layout_e2e.cpp
                          orvane_start_folder_e2e.cpp
                          orvane_names_e2e.cpp
                          orvane_liste_keys_e2e.cpp
                          orvane_liste_names_e2e.cpp
                          orvane_liste_words_e2e.cpp
                          orvane_shared_e2e.cpp
                          orvane_open_dialog.cpp orvane_resources_e2e.cpp orvane_tour.cpp orvane_watch.cpp
                          orvane_apercu_e2e.cpp
                          orvane_liste_pictures_e2e.cpp
                          orvane_liste_drawn_e2e.cpp
                          orvane_liste_finish31_e2e.cpp
                          orvane_liste_several_e2e.cpp
                          orvane_batch_e2e.cpp
                          orvane_liste_sort_e2e.cpp
                          orvane_liste_add_e2e.cpp)
target_link_libraries(orvane_e2e PRIVATE e2e_driver e2e_drag orvane_texts orvane_core GTest::gtest_main version oleacc ole32 oleaut32
                                         uuid)
target_include_directories(orvane_e2e PRIVATE ${ORVANE_E2E_INCLUDES})
set(ORVANE_SHOTS ${CMAKE_CURRENT_BINARY_DIR}/orvane-shots)
file(MAKE_DIRECTORY ${ORVANE_SHOTS})
target_compile_definitions(orvane_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>" ORVANE_SHOTS="${ORVANE_SHOTS}"
                                              ORVANE_UNCAUGHT_PROBE="$<TARGET_FILE:uncaught_probe>")
add_dependencies(orvane_e2e Orvane uncaught_probe)
# Some cases write c:\windows\temp\diaporama.ima, in the folder Tessil's tests use.
discover_desktop_tests(orvane_e2e windows_temp)
# The list window's pane and picture at 144 DPI, which a session reads only as its server starts.
if(CMAKE_HOST_UNIX)
  add_test(NAME OrvaneApercuAt144dpi
           COMMAND ${CMAKE_COMMAND} -E env ORVANE_E2E_DPI=144
                   ${CMAKE_CURRENT_SOURCE_DIR}/other-screen ${WINE_PREFIX} 1920x1080 144
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:orvane_e2e>
                   --gtest_filter=OrvaneApercu.ThePaneHasItsShareAndThePictureFillsItAtTheDesktopsDpi)
  set_tests_properties(OrvaneApercuAt144dpi PROPERTIES LABELS desktop RESOURCE_LOCK desktop TIMEOUT 300)
endif()
# Orvane started from a deleted current folder: only a shell can start it so, then a check of its own looks.
add_executable(orvane_start_deleted_e2e orvane_start_deleted_e2e.cpp)
target_link_libraries(orvane_start_deleted_e2e PRIVATE e2e_driver orvane_texts GTest::gtest_main)
target_include_directories(orvane_start_deleted_e2e PRIVATE ${ORVANE_E2E_INCLUDES})
target_compile_definitions(orvane_start_deleted_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>")
add_dependencies(orvane_start_deleted_e2e Orvane)
add_test(NAME OrvaneFolderStart.FromACurrentFolderThatWasDeleted
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/orvane_start_deleted.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:Orvane> $<TARGET_FILE:orvane_start_deleted_e2e>)
set_tests_properties(OrvaneFolderStart.FromACurrentFolderThatWasDeleted PROPERTIES
                     LABELS desktop RESOURCE_LOCK "desktop;windows_temp" TIMEOUT 120)

# The layout on the build's own desktop; then, each whole, on desktops of other sizes and DPIs, which a Wine
# session reads only as its server starts: other-screen gives each a session of its own.
add_executable(orvane_layout_e2e orvane_app.cpp orvane_layout_e2e.cpp)
target_link_libraries(orvane_layout_e2e PRIVATE e2e_driver orvane_texts orvane_core GTest::gtest_main)
target_include_directories(orvane_layout_e2e PRIVATE ${ORVANE_E2E_INCLUDES})
target_compile_definitions(orvane_layout_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>"
                                                     ORVANE_SHOTS="${ORVANE_SHOTS}")
add_dependencies(orvane_layout_e2e Orvane)
discover_desktop_tests(orvane_layout_e2e)
if(CMAKE_HOST_UNIX)
  foreach(screen 800x600/96 1920x1080/96 1920x1080/144)
    string(REPLACE "/" ";" screen ${screen})
    list(GET screen 0 size)
    list(GET screen 1 dpi)
    add_test(NAME OrvaneLayoutOn${size}At${dpi}dpi
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/other-screen ${WINE_PREFIX} ${size} ${dpi}
                     ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:orvane_layout_e2e>)
    set_tests_properties(OrvaneLayoutOn${size}At${dpi}dpi PROPERTIES LABELS desktop RESOURCE_LOCK desktop
                                                                     TIMEOUT 300)
  endforeach()
endif()

# The README's screenshots: the driver scripts/screenshots runs, and the script itself once in the suite,
# writing into the build folder rather than docs/, so neither can rot.
add_executable(orvane_screenshots orvane_app.cpp orvane_tour.cpp orvane_open_dialog.cpp orvane_screenshots.cpp)
target_link_libraries(orvane_screenshots PRIVATE e2e_drag orvane_texts GTest::gtest)
target_include_directories(orvane_screenshots PRIVATE ${ORVANE_E2E_INCLUDES})
target_compile_definitions(orvane_screenshots PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>"
                                                      ORVANE_SHOTS="${ORVANE_SHOTS}")
add_dependencies(orvane_screenshots Orvane)
if(CMAKE_HOST_UNIX)
  add_test(NAME OrvaneScreenshots.Script
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/screenshots --in-session --build ${CMAKE_BINARY_DIR}
                   ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
  set_tests_properties(OrvaneScreenshots.Script PROPERTIES LABELS desktop RESOURCE_LOCK "desktop;windows_temp"
                                                           TIMEOUT 300)
endif()

# Drive1 with drives that cannot be opened: a drive is listed only if it was there as the server started, so
# these run in a session of their own (other-screen) whose m: and n: name missing folders.
add_executable(orvane_drives_e2e orvane_app.cpp orvane_watch.cpp orvane_drives_e2e.cpp)
target_link_libraries(orvane_drives_e2e PRIVATE e2e_driver orvane_texts GTest::gtest_main)
target_include_directories(orvane_drives_e2e PRIVATE ${ORVANE_E2E_INCLUDES})
target_compile_definitions(orvane_drives_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>"
                                                     ORVANE_SHOTS="${ORVANE_SHOTS}")
add_dependencies(orvane_drives_e2e Orvane)
if(CMAKE_HOST_UNIX)
  add_test(NAME OrvaneDrivesThatCannotBeOpened
           COMMAND ${CMAKE_COMMAND} -E env "OTHER_SCREEN_DRIVES=m:=missing-m n:=missing-n o:=drive-o"
                   ${CMAKE_CURRENT_SOURCE_DIR}/other-screen ${WINE_PREFIX} 1024x768 96
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:orvane_drives_e2e>)
  set_tests_properties(OrvaneDrivesThatCannotBeOpened PROPERTIES LABELS desktop RESOURCE_LOCK desktop
                                                                 TIMEOUT 300)
endif()

# Pictures given to Orvane from Explorer: a real OLE drag of files (shared with the in-process drop tests of
# listbuilder/), Orvane.exe started with paths, alone and beside another.
add_library(e2e_drag STATIC drag_files.cpp)
target_link_libraries(e2e_drag PUBLIC e2e_driver ole32 shell32 uuid)
target_include_directories(e2e_drag PRIVATE ${PROJECT_SOURCE_DIR}/listbuilder)

add_executable(orvane_explorer_e2e orvane_alive_e2e.cpp orvane_explorer_e2e.cpp orvane_open_dialog.cpp)
target_link_libraries(orvane_explorer_e2e PRIVATE e2e_drag orvane_texts orvane_core GTest::gtest_main)
target_include_directories(orvane_explorer_e2e PRIVATE ${ORVANE_E2E_INCLUDES})
target_compile_definitions(orvane_explorer_e2e PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>")
add_dependencies(orvane_explorer_e2e Orvane)
discover_desktop_tests(orvane_explorer_e2e windows_temp)
