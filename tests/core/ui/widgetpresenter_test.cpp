// The message boxes of the program.
#include "core/ui/widgetpresenter.h"

#include "support/whenmodal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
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

// A command in a message reads whole on one line at every font, wherever the text around it
// puts it at a line's end: the box breaks lines at blanks only, never after a hyphen of an
// option, and keeps the program's name with its option. The words are the prompt's.
TEST(WidgetPresenter, ACommandInAMessageIsNeverBrokenAcrossLines)
{
    const QString command = QStringLiteral("stocklane --new-server-database");
    const QFont before = QApplication::font();
    int brokenWithoutIt = 0, placements = 0;
    for (const float size : {8.0f, 11.0f, 14.0f}) {
        QFont font = before;
        font.setPointSizeF(size);
        QApplication::setFont(font);
        for (int words = 0; words < 40; ++words) {
            const QString prompt = QStringLiteral("The database \"shop\" on the server localhost:5432 does not hold "
                                                  "the program's tables%1.\n\nTo make them, run: %2")
                                       .arg(QString(" again").repeated(words), command);
            const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, Vb::OKOnly, QStringLiteral("Stocklane"));
            box->show();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The same words in the same order, only some blanks now line breaks.
            const QRegularExpression blanks("[ \n]");
            EXPECT_EQ(label->text().split(blanks), prompt.split(blanks));
            // The lines the label lays its text out in, and whether the command's first and last
            // character share one.
            const auto commandWhole = [&](QString text) {
                // As a label draws plain text: a line break is a line separator to the layout.
                text.replace('\n', QChar::LineSeparator);
                QTextLayout layout(text, label->font());
                QTextOption option;
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                    line.setLineWidth(label->contentsRect().width());
                layout.endLayout();
                const int start = int(text.lastIndexOf(QStringLiteral("stocklane")));
                return layout.lineForTextPosition(start).lineNumber()
                       == layout.lineForTextPosition(int(text.size()) - 1).lineNumber();
            };
            ++placements;
            EXPECT_TRUE(commandWhole(label->text())) << size << " pt, " << words << " words before it";
            brokenWithoutIt += !commandWhole(prompt);
            box->hide();
        }
    }
    QApplication::setFont(before);
    EXPECT_GT(brokenWithoutIt, 0) << "some placements would break the command of the plain text, of "
                                  << placements;
    // Lines break at the last blank that keeps them within the width; a word wider than it keeps
    // a line of its own; blanks that lead a paragraph stay.
    const QFontMetrics fm(QApplication::font());
    const int word = fm.horizontalAdvance("stocklane --open-server");
    EXPECT_EQ(MessageBoxText("To open it run stocklane --open-server now", fm, word),
              "To open it run\nstocklane --open-server\nnow");
    EXPECT_EQ(MessageBoxText(" Can not find a-very-long-word-indeed", fm, fm.horizontalAdvance("a-very")),
              " Can\nnot\nfind\na-very-long-word-indeed");
    EXPECT_EQ(MessageBoxText("one line\n\nand two", fm, 1000), "one line\n\nand two");
}
