/*
 * Replaces the top of the application's pointer stack instead of pushing onto it, and clears by
 * popping until none is left.
 */
#include "pointeroverride.h"

#include <QApplication>
#include <QCursor>

void SetAppPointer(Qt::CursorShape shape)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(shape));
    else
        QApplication::setOverrideCursor(QCursor(shape));
}

void ClearAppPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
