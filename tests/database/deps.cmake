# The template files of new databases, embedded as resources (src/database/deps.cmake).
target_link_libraries(tests_database PRIVATE stocklane_templatefiles)
