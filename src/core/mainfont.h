#pragma once
// The user-interface font of the settings file, as shared state (MainFontName and the rest of
// appstate.h). ApplyMainFont (core/ui/startup.h) gives it to a window.

// Reads the six keys of section Main_Font of the main settings file into the shared font
// state; a value that cannot be read as its type gives its default (Main's first step).
void ReadMainFontSettings();
