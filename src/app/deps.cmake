# The wiring writes the template files a new data folder misses from their embedded copies.
target_link_libraries(stocklane_app PUBLIC stocklane_templatefiles)
