# Password digests (Argon2id) of the login.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(stocklane_core PUBLIC PkgConfig::SODIUM)
