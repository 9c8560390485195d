# Enhanced metafiles are checked record by record through libuemf (Debian libuemf-dev), which has
# no pkg-config file.
find_path(UEMF_INCLUDE_DIR uemf.h REQUIRED)
find_library(UEMF_LIBRARY uemf REQUIRED)
target_include_directories(stocklane_printing_render SYSTEM PRIVATE ${UEMF_INCLUDE_DIR})
target_link_libraries(stocklane_printing_render PUBLIC ${UEMF_LIBRARY})
