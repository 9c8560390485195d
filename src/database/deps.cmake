# The template database files and the table script are made at build time by a small program
# linked with this library, then embedded as resources (":/templates/<name>") into a library
# of their own that the program and the tests link.
set(_tpl_dir ${PROJECT_BINARY_DIR}/templatefiles)
set(_tpl_main ${PROJECT_BINARY_DIR}/stocklane_mktemplates_main.cpp)
set(_tpl_main_text "#include \"database/schemacatalog.h\"\n#include \"database/templatefiles.h\"\nint main(int argc, char** argv)\n{\n    InstallSchemaInfo();\n    return TemplateGeneratorMain(argc, argv);\n}\n")
if(EXISTS ${_tpl_main})
  file(READ ${_tpl_main} _tpl_old)
endif()
if(NOT _tpl_old STREQUAL _tpl_main_text)
  file(WRITE ${_tpl_main} "${_tpl_main_text}")
endif()
add_executable(stocklane_mktemplates ${_tpl_main})
target_link_libraries(stocklane_mktemplates PRIVATE stocklane_database)

set(_tpl_files ${_tpl_dir}/Qinvent.ddb ${_tpl_dir}/Dinvent.ddb ${_tpl_dir}/Invent.ddb ${_tpl_dir}/InvSQL.psw)
add_custom_command(OUTPUT ${_tpl_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:stocklane_mktemplates> ${_tpl_dir}
  DEPENDS stocklane_mktemplates
  COMMENT "Building the template database files"
  VERBATIM)
set_source_files_properties(${_tpl_files} PROPERTIES GENERATED TRUE)

add_library(stocklane_templatefiles STATIC)
set_target_properties(stocklane_templatefiles PROPERTIES LINKER_LANGUAGE CXX)
qt_add_resources(stocklane_templatefiles "templatefiles" PREFIX "/templates" BASE ${_tpl_dir} FILES ${_tpl_files})
set(STOCKLANE_LIBRARIES ${STOCKLANE_LIBRARIES} stocklane_templatefiles CACHE INTERNAL "")

# Zip archives of the backups (cZip, cUnzip).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(stocklane_database PUBLIC PkgConfig::LIBZIP)
