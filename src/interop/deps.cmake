# Access (Jet) files are read through mdbtools' libmdb.
pkg_check_modules(LIBMDB REQUIRED IMPORTED_TARGET libmdb)
target_link_libraries(stocklane_interop PUBLIC PkgConfig::LIBMDB)
# ".xlsx" workbooks are read through libzip (linked by the database library) and Qt's XML
# stream reader, which is part of Qt Core; ".xls" workbooks by the library's own reader.
# Big parts of ".xlsx" workbooks are inflated with zlib directly (see PartReader).
find_package(ZLIB REQUIRED)
target_link_libraries(stocklane_interop PUBLIC ZLIB::ZLIB)
# Office files encrypted with a password are decrypted with OpenSSL's AES and hashes.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(stocklane_interop PUBLIC OpenSSL::Crypto)
