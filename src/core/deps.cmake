# Extra link dependencies of the core library (the bare engine APIs are used by the data layer's checks).
target_link_libraries(stocklane_core PUBLIC SQLite::SQLite3 PostgreSQL::PostgreSQL)
# Password digests (Argon2id) of the login.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(stocklane_core PUBLIC PkgConfig::SODIUM)
# Sounds of the Multimedia routines; version and web address of the about box.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_link_libraries(stocklane_core PUBLIC Qt6::Multimedia)
set(STOCKLANE_WEB_ADDRESS "https://stocklane.example.com" CACHE STRING "Web address shown in the about box")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/core/frmabout.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  STOCKLANE_VERSION="${PROJECT_VERSION}" STOCKLANE_WEB_ADDRESS="${STOCKLANE_WEB_ADDRESS}")
