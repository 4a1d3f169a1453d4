# Orvane's cold start until its window is visible, against Notepad in the same prefix (scripts/bench orvane).
add_executable(orvane_bench EXCLUDE_FROM_ALL orvane_start.cpp)
target_compile_definitions(orvane_bench PRIVATE ORVANE_EXE="$<TARGET_FILE:Orvane>")
target_link_libraries(orvane_bench PRIVATE e2e_driver)
add_dependencies(orvane_bench Orvane)
