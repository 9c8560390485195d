# The data layer drives the engines' own client libraries beside Qt Sql (handles, case folding).
target_link_libraries(stocklane_core_data PUBLIC SQLite::SQLite3 PostgreSQL::PostgreSQL)
