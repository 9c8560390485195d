# Extra link dependencies of the core library (the bare engine APIs are used by the data layer's checks).
target_link_libraries(stocklane_core PUBLIC SQLite::SQLite3 PostgreSQL::PostgreSQL)
# Password digests (Argon2id) of the login.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(stocklane_core PUBLIC PkgConfig::SODIUM)
