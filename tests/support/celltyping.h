#pragma once
// Typing into a line grid's cell as a user does: the cell made current, its editor opened, the
// text set and the cell left with a key.
#include "core/ui/linegrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// Opens the editor of a cell; null when none opened.
inline QLineEdit* OpenCellEditor(LineGrid* grid, int row, int column)
{
    grid->setCurrentCell(row, column);
    grid->edit(grid->model()->index(row, column));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    return editor;
}

// Types text into a cell and leaves it with key (Return by default); false when no editor opened.
inline bool TypeInCell(LineGrid* grid, int row, int column, const QString& text, int key = Qt::Key_Return)
{
    QLineEdit* editor = OpenCellEditor(grid, row, column);
    if (!editor)
        return false;
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key(key));
    QCoreApplication::processEvents(); // the item views close an editor on Return by a queued call
    return true;
}
