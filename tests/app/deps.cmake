# The built program, started as a user starts it on a terminal.
add_dependencies(tests_app stocklane)
target_compile_definitions(tests_app PRIVATE STOCKLANE_PROGRAM="$<TARGET_FILE:stocklane>")
