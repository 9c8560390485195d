# Access (Jet) files are read through mdbtools' libmdb.
pkg_check_modules(LIBMDB REQUIRED IMPORTED_TARGET libmdb)
target_link_libraries(stocklane_interop PUBLIC PkgConfig::LIBMDB)
# ".xls" workbooks are read through freexl; ".xlsx" through libzip (linked by the database
# library) and Qt's XML stream reader, which is part of Qt Core.
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
target_link_libraries(stocklane_interop PUBLIC PkgConfig::FREEXL)
