#pragma once
// Keyboard mnemonics of a window whose menu bar and buttons share a letter: the menu keeps it
// (Alt+F opens File), and the button's caption loses its marker, so it shows no letter that
// would not work.
// Does not: give a button another letter, or settle clashes between buttons.
#include <QString>

class QMenuBar;
class QWidget;

// The caption without its mnemonic marker; "&&" stays and shows "&".
QString WithoutMnemonic(const QString& caption);
// Every button of window (check boxes and radio buttons included) whose letter is also the
// letter of a visible menu title of bar loses its marker.
void YieldMnemonicsToMenus(QWidget* window, const QMenuBar* bar);
