#pragma once
// The program's entry routine: reads the interface font, sets the title and flags, creates
// the main window and shows it. Touches no database.
void Main();
