#pragma once
// The program's entry routine and the user-interface font: Main reads the interface font,
// settles the charset from the locale when asked, sets the title and the flags, creates the
// main window and shows it. Touches no database.
#include <QString>
#include <functional>

class QMainWindow;
class QWidget;

// The product name of this build; the edition without the accounting link is named
// "Quillon Inventory System Zud".
extern const char* const BuildProductName;

void Main();
// The factory Main creates the main window with. The default makes a plain QMainWindow
// named "frmMain" with the program title; the real main window installs its own before Main.
// The window should defer its own load until it is shown.
void SetMainWindowFactory(std::function<QMainWindow*()> factory);

// Reads the six keys of section Main_Font of the main settings file into the shared font
// state; a value that cannot be read as its type gives its default (step 1 of Main).
void ReadMainFontSettings();
// Whether a build of this product name hides the accounting-package menus.
bool NoAccountingLinkFor(const QString& productName);

// The Windows locale number of the running locale (Qt's system locale mapped by our own
// table); 0 when the table does not know it. SetLocaleIdOverride replaces it (0 clears).
long CurrentLocaleId();
void SetLocaleIdOverride(long lcid);
// The Windows locale number of a Qt locale by our table; 0 when unknown.
long LocaleIdOf(const class QLocale& locale);
// The default ANSI code page of a Windows locale number; 0 when it has none (a Unicode-only
// locale) or is unknown.
long LocaleCodePage(long lcid);
// The font charset of the running locale; may set MainCharset, MainFontName, MainFontSize.
long DetectCharset();
long DetectCharset(long lcid);
// The ANSI code page of a font charset (1252 for any charset not in the table).
long CodePageOfCharset(long charset);

// Gives the window and each of its controls the user-interface font: face (an empty name
// gives the system's face), size when above 7 and below 30 (a size above 30 becomes 8 for the
// rest of the run); text boxes also get the text colour, bold and italic; grids the text
// colour and a bold heading font. Each control keeps its left edge and width. The charset is
// kept as a number only: fonts are chosen by face name.
void ApplyMainFont(QWidget* window);
