# The layers of the source tree (see LAYOUT.md), as static libraries.
#
# Every folder src/<folder> becomes the library stocklane_<folder with "/" as "_"> (src/core/data:
# stocklane_core_data) made of the files directly in it; its sub-folders are libraries of their own.
# A folder without sources is skipped, so a new folder only needs its files.
#
#   stocklane_plain(<folder>...)  plain libraries, lowest first. Folders named in one call are
#       peers (neither uses the other). Each links every plain library of the earlier calls and
#       Qt Core, Gui, Sql and PrintSupport, never Qt Widgets.
#   stocklane_ui(<folder>)        window libraries, in order. Each links every plain library, the
#       window libraries declared before it, and Qt Widgets.
#
# src/<folder>/deps.cmake, when present, adds what the library alone needs (system libraries,
# generated files). The build enforces the layers: a plain library finds no Qt Widgets header, and
# each library is linked whole into a small check program that has only the libraries it may use,
# so a call into a library above it (or into Qt Widgets from a plain library) fails the build.
#
# Test programs follow the same folders: see tests/CMakeLists.txt.

set(STOCKLANE_LIBRARIES "" CACHE INTERNAL "every library, lowest first")
set(STOCKLANE_FOLDERS "" CACHE INTERNAL "the folder of each library, in the same order")
set(STOCKLANE_PLAIN_LIBRARIES "" CACHE INTERNAL "the plain libraries declared so far")
set(STOCKLANE_UI_LIBRARIES "" CACHE INTERNAL "the window libraries declared so far")

# Qt PrintSupport without the Qt Widgets that its imported target drags in.
get_target_property(_ps_includes Qt6::PrintSupport INTERFACE_INCLUDE_DIRECTORIES)
add_library(stocklane_qt_printsupport INTERFACE)
target_include_directories(stocklane_qt_printsupport SYSTEM INTERFACE ${_ps_includes})
target_link_libraries(stocklane_qt_printsupport INTERFACE $<TARGET_LINKER_FILE:Qt6::PrintSupport> Qt6::Gui Qt6::Core)
target_compile_definitions(stocklane_qt_printsupport INTERFACE QT_PRINTSUPPORT_LIB)

# The linkcheck program's whole source.
set(_stocklane_check_main ${PROJECT_BINARY_DIR}/linkcheck/main.cpp)
if(NOT EXISTS ${_stocklane_check_main})
  file(WRITE ${_stocklane_check_main} "int main() { return 0; }\n")
endif()

function(_stocklane_target_name folder out)
  string(REPLACE "/" "_" n "${folder}")
  set(${out} stocklane_${n} PARENT_SCOPE)
endfunction()

# Makes the library of a folder; sets made to TRUE when the folder has sources.
function(_stocklane_add folder made)
  set(${made} FALSE PARENT_SCOPE)
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  # The program's entry is the executable's own file, never part of a library.
  list(FILTER srcs EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  _stocklane_target_name(${folder} lib)
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(STOCKLANE_LIBRARIES ${STOCKLANE_LIBRARIES} ${lib} CACHE INTERNAL "")
  set(STOCKLANE_FOLDERS ${STOCKLANE_FOLDERS} ${folder} CACHE INTERNAL "")
  set(${made} TRUE PARENT_SCOPE)
endfunction()

function(_stocklane_finish folder)
  _stocklane_target_name(${folder} lib)
  # Globbed, so that adding the file re-runs the configuration.
  file(GLOB extra CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/deps.cmake)
  if(extra)
    include(${extra})
  endif()
  add_executable(${lib}_linkcheck ${_stocklane_check_main})
  set_target_properties(${lib}_linkcheck PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/linkcheck)
  target_link_libraries(${lib}_linkcheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()

function(stocklane_plain)
  set(below ${STOCKLANE_PLAIN_LIBRARIES})
  set(made_here "")
  foreach(folder IN LISTS ARGN)
    _stocklane_add(${folder} made)
    if(NOT made)
      continue()
    endif()
    _stocklane_target_name(${folder} lib)
    # A Qt Widgets header reached through the Qt include root stops at this folder's #error.
    target_include_directories(${lib} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/nowidgets)
    target_link_libraries(${lib} PUBLIC ${below} Qt6::Core Qt6::Gui Qt6::Sql stocklane_qt_printsupport)
    _stocklane_finish(${folder})
    list(APPEND made_here ${lib})
  endforeach()
  set(STOCKLANE_PLAIN_LIBRARIES ${STOCKLANE_PLAIN_LIBRARIES} ${made_here} CACHE INTERNAL "")
endfunction()

function(stocklane_ui folder)
  _stocklane_add(${folder} made)
  if(NOT made)
    return()
  endif()
  _stocklane_target_name(${folder} lib)
  target_link_libraries(${lib} PUBLIC ${STOCKLANE_PLAIN_LIBRARIES} ${STOCKLANE_UI_LIBRARIES}
    Qt6::Core Qt6::Gui Qt6::Sql Qt6::PrintSupport Qt6::Widgets)
  _stocklane_finish(${folder})
  set(STOCKLANE_UI_LIBRARIES ${STOCKLANE_UI_LIBRARIES} ${lib} CACHE INTERNAL "")
endfunction()
