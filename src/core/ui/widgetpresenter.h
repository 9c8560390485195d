#pragma once
// The presenter of the program (core/base/presenter.h): message boxes as QMessageBox windows
// over the active window. src/app/main.cpp installs it.
#include "core/base/presenter.h"

class WidgetPresenter : public Presenter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, int helpContext) override;
};
