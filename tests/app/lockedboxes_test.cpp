// The boxes a sales document fills itself (the customer from its picker, the dates from the
// calendar, the P.O. number, the sales order's number) are locked: they show it, with the
// window's colour behind the text where an open box shows white, also after the focus has
// passed through them; what is typed there changes neither the box nor what is stored. Their
// keys still work: a key in the date box opens the calendar, so does a double click in the ship
// date, and the date picked there is the one stored.
#include "programsession.h"

#include "core/ui/calendar.h"
#include "sales/ui/invoice.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LockedBoxes : public ProgramTest {};
STOCKLANE_BOTH_ENGINES(LockedBoxes);

QColor baseOf(const QLineEdit* box) { return box->palette().color(QPalette::Active, QPalette::Base); }

} // namespace

TEST_P(LockedBoxes, ASalesDocumentsLockedBoxesLookLockedTakeNoTypingAndKeepTheirKeys)
{
    const char* const locked[] = {"txtCustomNomer", "txtFields_3", "txtFields_32", "txtFields_33", "txtFields_29", "txtFields_22"};
    const QColor lockedLook = QApplication::palette().color(QPalette::Active, QPalette::Window);
    QString number;
    ProgramSession::activate(session->mainWindow());
    ProgramSession::whileModal<Invoice>(
        [&] { ProgramSession::click(ProgramSession::child<QPushButton>(session->mainWindow(), "cmdnewInvoice")); },
        [&](Invoice* w) {
            auto box = [w](const char* name) { return ProgramSession::child<QLineEdit>(w, name); };
            number = box("txtFields_1")->text();
            const QColor open = baseOf(box("txtFields_9"));
            ASSERT_NE(open, lockedLook) << "an open box and a locked one look alike";
            const QString today = box("txtFields_3")->text();
            for (const char* name : locked) {
                SCOPED_TRACE(name);
                QLineEdit* b = box(name);
                ASSERT_TRUE(b->isVisible());
                EXPECT_TRUE(b->isReadOnly());
                EXPECT_EQ(baseOf(b), lockedLook);
                const QString before = b->text();
                ProgramSession::click(b);
                EXPECT_EQ(ProgramSession::focused(), b) << "a locked box is still reached";
                if (QLatin1String(name) == QLatin1String("txtFields_3")) {
                    // A key there opens the calendar; closed, it leaves the date.
                    for (const Qt::Key key : {Qt::Key_1, Qt::Key_F4}) {
                        ProgramSession::whileModal<Calendar>([key] { ProgramSession::pressKey(key); },
                                                             [](Calendar*) { ProgramSession::pressKey(Qt::Key_Escape); });
                        ProgramSession::activate(w);
                    }
                } else {
                    ProgramSession::typeKeys(QStringLiteral("4711"));
                    ProgramSession::pressKey(Qt::Key_Backspace);
                    ProgramSession::pressKey(Qt::Key_Delete);
                }
                EXPECT_EQ(b->text(), before);
                ProgramSession::click(box("txtFields_9"));
                EXPECT_EQ(baseOf(b), lockedLook) << "the focus passed and left the look of an open box";
            }
            // The ship date from the calendar a double click opens, on today for a box without
            // a date.
            ProgramSession::whileModal<Calendar>(
                [&] {
                    QLineEdit* ship = box("txtFields_33");
                    QTest::mouseDClick(ship, Qt::LeftButton, Qt::NoModifier, ship->rect().center());
                },
                [](Calendar*) { ProgramSession::pressKey(Qt::Key_Return); });
            ProgramSession::activate(w);
            EXPECT_EQ(box("txtFields_33")->text(), today);
            ProgramSession::pressKey(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(ProgramSession::waitUntil([w] { return !w->isDirty(); })) << "Alt+S stored nothing";
            ProgramSession::click(ProgramSession::child<QPushButton>(w, "cmdClose"));
        });
    auto stored = session->db().query("select Customer, POrder, OrdNomer, DateShip, DateRequired, Date from Invoice "
                                      "where InvNomer = ?",
                                      {number});
    ASSERT_TRUE(stored && !stored->eof()) << number.toStdString() << " was not stored";
    EXPECT_EQ(stored->value(0).toLongLong(), 0);
    EXPECT_EQ(stored->value(1).toString().trimmed(), QString());
    EXPECT_EQ(stored->value(2).toString().trimmed(), QString());
    EXPECT_EQ(stored->value(3).toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(stored->value(4).isNull()) << stored->value(4).toString().toStdString();
    EXPECT_EQ(stored->value(5).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(TestPresenter().prompts(), QStringList());
}
