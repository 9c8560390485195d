# The starter template the older databases of the import tests are copied from.
target_link_libraries(tests_interop PRIVATE stocklane_templatefiles)
