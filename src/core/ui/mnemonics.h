#pragma once
// Keyboard mnemonics of the windows.
//
// - A window whose menu titles and buttons share letters: the visible menu titles keep theirs
//   (Alt+F opens File), then each visible button, in the order the window made them, keeps its
//   letter unless a menu or an earlier button took it; a button that lost its letter shows its
//   caption plain, so no shown letter is one that would not act. A caption gets its letter back
//   once the clash is gone (a button hidden again).
// - Alt with a letter acts or does nothing: it never types into a box, a combo or a cell
//   editor (also when the button of that letter is disabled). A button's letter moves the focus
//   to the button before it is clicked, as a click does, so that the box or cell left first
//   keeps what was typed there (its leaving rules run, a cell editor stores its text).
// Does not: give a button another letter, or settle the main window's letters (it settles its
// own side and Create New buttons).
#include <QString>

class QMenuBar;
class QWidget;

// The caption without its mnemonic marker; "&&" stays and shows "&".
QString WithoutMnemonic(const QString& caption);
// Settles the letters of window's buttons (check boxes and radio buttons included) against
// each other and against the visible menu titles of bar (may be null). Dialogs are settled when
// shown; a window that shows or hides buttons later calls it again.
void SettleMnemonics(QWidget* window, const QMenuBar* bar);
// Installs the program-wide handling above (once; Main does it).
void InstallKeyboardMnemonics();
