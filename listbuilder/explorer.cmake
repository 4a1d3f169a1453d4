# Pictures added straight from Explorer: dropped on the window, or sent to Orvane ("Envoyer vers"). The choice
# and order are portable; the drop target and the hand-over between two Orvanes are Win32.
target_sources(orvane_core PRIVATE core/dropped.cpp)
add_executable(orvane_dropped_tests tests/dropped_test.cpp)
target_link_libraries(orvane_dropped_tests PRIVATE orvane_core GTest::gtest_main)
discover_tests(orvane_dropped_tests)

if(WIN32)
  target_sources(orvane_window PRIVATE win/drop_target.cpp win/hand_over.cpp win/explorer_drop.cpp)
  target_link_libraries(orvane_window PUBLIC shell32)
endif()

if(WIN32)
  # Drops on the window in this process, by a real OLE drag with real pointer input.
  add_executable(orvane_drop_tests tests/drop_test.cpp ${ORVANE_RC})
  target_include_directories(orvane_drop_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/res
                                                       ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_link_libraries(orvane_drop_tests PRIVATE orvane_window e2e_drag GTest::gtest_main)
  discover_desktop_tests(orvane_drop_tests)
endif()

# What another Orvane hands over comes from outside the process: fuzzed with the drop's plan.
if(FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(hand_over_fuzz tests/hand_over_fuzz.cpp core/dropped.cpp core/listing.cpp core/patterns.cpp)
  target_include_directories(hand_over_fuzz PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(hand_over_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(hand_over_fuzz PRIVATE -fsanitize=fuzzer)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
endif()
