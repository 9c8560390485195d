#pragma once
// Installs every hook, opener, pane factory and the main-window factory, and writes the starter
// template files the data folder misses (reporting what could not be written), and clears the
// work files of backups and restores that were killed midway. Needs a
// QApplication and the presenter in place; opens no window and touches no database.
void InstallProgram();
