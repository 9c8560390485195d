#pragma once
// The program's entry routine: Main reads the interface font, settles the charset from the
// locale when asked, sets the title and the flags, creates the main window and shows it.
// Touches no database. Also the user-interface font applied to a window.
#include <QString>
#include <functional>

class QMainWindow;
class QWidget;

// The product name of this build; the edition without the accounting link is named
// "Quillon Inventory System Zud".
extern const char* const BuildProductName;

void Main();
// Main's first step, for a window shown before it (the login window of a server option): the
// data folder, the window font with whole texts, the keyboard mnemonics, the font settings and
// the program's title. Reads settings only.
void PrepareWindows();
// The factory Main creates the main window with. The default makes a plain QMainWindow
// named "frmMain" with the program title; src/app/main.cpp installs the real main window's.
// The window should defer its own load until it is shown.
void SetMainWindowFactory(std::function<QMainWindow*()> factory);

// Whether a build of this product name hides the accounting-package menus.
bool NoAccountingLinkFor(const QString& productName);

// Gives the window and each of its controls the user-interface font: face (an empty name
// gives the system's face), size when above 7 and below 30 (a size above 30 becomes 8 for the
// rest of the run); text boxes also get the text colour, bold and italic; grids the text
// colour and a bold heading font. Each control keeps its left edge and width. The charset is
// kept as a number only: fonts are chosen by face name.
void ApplyMainFont(QWidget* window);
