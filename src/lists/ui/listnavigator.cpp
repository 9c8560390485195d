/*
 * Moves a grid's current row from four buttons built in one table-driven loop. Each click handler
 * reads the row count, and where needed the current row, from the grid afresh and passes its
 * target index to setCurrentRow, so no position is stored here that could go stale after a reload.
 * An empty grid turns every click into a no-op.
 */
#include "listnavigator.h"

#include "listgrid.h"
#include "core/base/twips.h"
#include "core/ui/formtools.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

ListNavigator::ListNavigator(ListGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    setObjectName("pctNavigator");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Button {
        // A reference to the widget's own pointer, so creating the button through the const table
        // also fills cmdFirst to cmdLast.
        QPushButton*& member;
        const char* name;
        const char* tooltip;
        QStyle::StandardPixmap icon;
        void (ListNavigator::*click)();
    };
    const Button buttons[] = {
        {cmdFirst, "cmdFirst", "First record", QStyle::SP_MediaSkipBackward, &ListNavigator::cmdFirst_Click},
        {cmdPrevious, "cmdPrevious", "Previous record", QStyle::SP_MediaSeekBackward, &ListNavigator::cmdPrevious_Click},
        {cmdNext, "cmdNext", "Next record", QStyle::SP_MediaSeekForward, &ListNavigator::cmdNext_Click},
        {cmdLast, "cmdLast", "Last record", QStyle::SP_MediaSkipForward, &ListNavigator::cmdLast_Click},
    };
    for (const Button& b : buttons) {
        b.member = new QPushButton(this);
        b.member->setObjectName(b.name);
        b.member->setToolTip(b.tooltip);
        b.member->setIcon(StandardIcon(this, b.icon));
        b.member->setFocusPolicy(Qt::NoFocus);
        b.member->setFixedSize(TwipsToPixels(330), TwipsToPixels(300));
        layout->addWidget(b.member);
        connect(b.member, &QPushButton::clicked, this, b.click);
    }
    adjustSize();
}

void ListNavigator::cmdFirst_Click()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentRow(0);
}

void ListNavigator::cmdLast_Click()
{
    if (grid_->rowCount() > 0)
        grid_->setCurrentRow(grid_->rowCount() - 1);
}

void ListNavigator::cmdPrevious_Click()
{
    const int rows = grid_->rowCount();
    if (rows == 0)
        return;
    const int row = grid_->currentRow();
    // No current row and the recordset past its end: one step back is the last row, so no beep.
    if (row < 0 && grid_->recordset() && grid_->recordset()->eof()) {
        grid_->setCurrentRow(rows - 1);
        return;
    }
    // A row of -1 without that end position also lands here and makes row 0 current.
    if (row <= 0) {
        QApplication::beep();
        grid_->setCurrentRow(0);
        return;
    }
    grid_->setCurrentRow(row - 1);
}

void ListNavigator::cmdNext_Click()
{
    const int rows = grid_->rowCount();
    if (rows == 0)
        return;
    const int row = grid_->currentRow();
    if (row < 0 && grid_->recordset() && grid_->recordset()->bof()) {
        grid_->setCurrentRow(0);
        return;
    }
    // With 5 rows, row 4 beeps and is set again, while row 3 goes on to 4. A row of -1 that is not
    // before the first row ends on the last one.
    if (row < 0 || row >= rows - 1) {
        QApplication::beep();
        grid_->setCurrentRow(rows - 1);
        return;
    }
    grid_->setCurrentRow(row + 1);
}
