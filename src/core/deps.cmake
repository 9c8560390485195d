# Extra link dependencies of the core library (the bare engine APIs are used by the data layer's checks).
target_link_libraries(stocklane_core PUBLIC SQLite::SQLite3 PostgreSQL::PostgreSQL)
