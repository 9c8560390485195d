# Sounds of the Multimedia routines; the web and support addresses of the program.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_link_libraries(stocklane_core_ui PUBLIC Qt6::Multimedia)
set(STOCKLANE_WEB_ADDRESS "https://stocklane.example.com" CACHE STRING "Web address shown in the about box")
set(STOCKLANE_SUPPORT_ADDRESS "support@stocklane.example.com" CACHE STRING "Support mail address of the main window")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/core/ui/frmabout.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  STOCKLANE_WEB_ADDRESS="${STOCKLANE_WEB_ADDRESS}" STOCKLANE_SUPPORT_ADDRESS="${STOCKLANE_SUPPORT_ADDRESS}")
