# The starter template the older databases of the command tests are copied from.
target_link_libraries(tests_interop_ui PRIVATE stocklane_templatefiles)
