# Access (Jet) files are read through mdbtools' libmdb.
pkg_check_modules(LIBMDB REQUIRED IMPORTED_TARGET libmdb)
target_link_libraries(stocklane_interop PUBLIC PkgConfig::LIBMDB)
