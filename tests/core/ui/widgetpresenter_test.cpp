// The message boxes of the program.
#include "core/ui/widgetpresenter.h"

#include "support/whenmodal.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(WidgetPresenter, ABoxIsWideEnoughForItsWholeTitle)
{
    // Given short prompts under titles of several lengths, the box is at least as wide as its
    // title in a bold face plus the room of the title bar's icon and buttons.
    WidgetPresenter presenter;
    for (const QString& title : {QStringLiteral("Login"), QStringLiteral("Wrenfold Inventory System"),
                                 QStringLiteral("Wrenfold Inventory System: Restore Database backup from  file")}) {
        SCOPED_TRACE(title.toStdString());
        int width = 0, needed = 0;
        WhenModalIs<QMessageBox>([&](QMessageBox* box) {
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(presenter.messageBox(QStringLiteral("OK?"), Vb::OKOnly, title, 0), Vb::OK);
        EXPECT_GE(width, needed);
    }
}
