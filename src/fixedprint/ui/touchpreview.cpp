#include "touchpreview.h"

#include "frmpreview.h"

#include <QPointer>

namespace {
QPointer<frmPreview>& shared()
{
    static QPointer<frmPreview> instance;
    return instance;
}
} // namespace

void TouchPreview()
{
    if (!shared())
        shared() = new frmPreview(); // a window without a parent: it lives until the program ends
}

frmPreview* SharedPreviewInstance() { return shared(); }
