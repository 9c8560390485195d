#pragma once
// The presenter of the program (core/base/presenter.h): message boxes as QMessageBox windows
// over the window they speak for (OwnerWindow, core/ui/windowplacement.h), centred on it,
// each wide enough for its title and sized by Qt to its whole text, but never taller than its
// screen: a text too long for it shows its first lines, and whole under "Show Details...".
// src/app/main.cpp installs it.
#include "core/base/presenter.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <functional>
#include <memory>

class WidgetPresenter : public Presenter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, int helpContext) override;
};

// The box messageBox shows, not yet shown: its owner OwnerWindow() (its parent), its buttons
// and default button by style. It centres itself on its owner when it shows.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& title);
// The style's answer for the button a box made by MakeMessageBox was closed with (result of
// exec); the close box counts as Cancel where there is one, else as the last button.
int MessageBoxAnswer(int style, int result);

// The width a window needs to show its whole title in its title bar: the title in a bold face
// (the window's, or the desktop's general face where that is wider) beside the window's icon and
// its buttons.
int TitleBarWidth(const QWidget& window);
// Makes a message box at least wide enough to show its whole title in the title bar.
void WidenForTitle(QMessageBox& box);

// The text a message box shows for a prompt: its lines broken at blanks, each as long as fits
// takes it, so that Qt has no line left to break, and none after a hyphen
// ("--new-server-database", "postgresql-client-15"); "stocklane" stays with the option after
// it, so a command reads whole on one line. A word that does not fit keeps a line of its own.
// The prompt itself is what is answered, recorded and compared. MakeMessageBox asks the box's
// label whether a line fits the room Qt leaves it.
QString MessageBoxText(const QString& prompt, const std::function<bool(const QString& line)>& fits);
// The same with lines no wider than width in metrics.
QString MessageBoxText(const QString& prompt, const QFontMetrics& metrics, int width);
