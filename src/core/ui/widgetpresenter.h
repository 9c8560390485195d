#pragma once
// The presenter of the program (core/base/presenter.h): message boxes as QMessageBox windows
// over the active window, each wide enough for its title. src/app/main.cpp installs it.
#include "core/base/presenter.h"

class QMessageBox;

class WidgetPresenter : public Presenter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, int helpContext) override;
};

// Makes a message box at least wide enough to show its whole title in the title bar.
void WidenForTitle(QMessageBox& box);
