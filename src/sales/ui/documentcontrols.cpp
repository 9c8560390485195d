/*
 * Builds and places single controls for the document windows, and carries the rules their date
 * boxes and location combos share. For a typed location, LeaveLocationCombo first tries
 * MatchTypedEntry, then AskForNewLocation, which goes through AskAboutMissingName to a quick add
 * or the location editor. LocationComboClick and ChooseLineLocation reach the same editor through
 * openNewLocation. Nothing is kept between calls: results come back as keys or outcomes, and
 * except for ChooseLineLocation, which writes into the line, the caller stores them.
 */
#include "documentcontrols.h"

#include "core/base/datetext.h"
#include "core/base/apperror.h"
#include "core/base/presenter.h"
#include "core/data/linerecordsetmodel.h"
#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/lookups.h"
#include "core/ui/calendar.h"
#include "core/ui/combos.h"
#include "core/ui/dlgyesno.h"
#include "core/ui/listselect.h"
#include "core/ui/openers.h"
#include "core/ui/rowbinder.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

void PlaceTwips(QWidget* control, double left, double top, double width, double height)
{
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QPushButton* MakeCommandButton(QWidget* panel, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a box could then press
    // one of them.
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QComboBox* MakeLookupCombo(QWidget* panel, const char* name, bool editable)
{
    auto* c = new QComboBox(panel);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    // By default Qt adds a typed text as a new entry on Enter; such an entry would carry no key.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* MakeTextBox(QWidget* panel, const char* name, bool locked)
{
    auto* e = new QLineEdit(panel);
    e->setObjectName(QString::fromLatin1(name));
    SetLocked(e, locked);
    return e;
}

void PaintComboBackground(QComboBox* combo, const QColor& colour)
{
    QPalette p = combo->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    combo->setPalette(p);
}

bool OpensCalendar(const QKeyEvent& key)
{
    const int k = key.key();
    switch (k) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_unknown: return false;
    default: break;
    }
    if (k == Qt::Key_Insert || k == Qt::Key_Delete || (k >= Qt::Key_F1 && k <= Qt::Key_F35))
        return true;
    // What is left are the printable Latin-1 codes, 0x21 to 0xFF: "A" (0x41) and "(" (0x28) open
    // the calendar, space (0x20) does not. A letter outside Latin-1, such as a Cyrillic one, has a
    // higher code and gives false.
    return k > Qt::Key_Space && k <= Qt::Key_ydiaeresis;
}

QPoint CalendarPlace(const QWidget* box, const QSize& calendar)
{
    return CalendarPlace(box->window(), QRect(box->mapToGlobal(QPoint(0, 0)), box->size()), calendar);
}

QPoint CalendarPlace(const QWidget* window, const QRect& place, const QSize& calendar)
{
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    QPoint at(place.left(), place.bottom() + 1);
    // QRect::right() is the last pixel inside, hence the + 1. In a window 800 wide at 0, a
    // calendar 200 wide for a box at 700 would end at 900, so it moves to 600.
    if (at.x() + calendar.width() > frame.right() + 1)
        at.setX(frame.right() + 1 - calendar.width());
    // Above means ending just over the box: with the box's top at 550 and a calendar 180 high, it
    // starts at 370. The top edge of the window is not checked.
    if (at.y() + calendar.height() > frame.bottom() + 1)
        at.setY(place.top() - calendar.height());
    return at;
}

std::optional<QDate> PickDateFor(QLineEdit* box)
{
    Calendar calendar(box->window());
    const QDate shown = ParseDateText(box->text().trimmed(), QDate::currentDate());
    calendar.setTekDate(shown.isValid() ? shown : QDate::currentDate());
    // The size must be final before CalendarPlace works out the position from it.
    calendar.adjustSize();
    calendar.move(CalendarPlace(box, calendar.size()));
    calendar.exec();
    if (!calendar.flag)
        return std::nullopt;
    return calendar.TekDate();
}

// The first match wins where two entries differ just in letter case or outer blanks. The index
// counts the skipped entries too, so it can be used on the combo as it is.
int MatchTypedEntry(QComboBox* combo)
{
    const QString typed = combo->currentText().trimmed();
    if (typed.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = combo->itemText(i);
        if (entry == QLatin1String(AddNewEntry) || entry == SeparatorLine() || entry == LongSeparatorLine())
            continue;
        if (entry.trimmed().compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

MissingNameAnswer AskAboutMissingName(QWidget* parent, const QString& prompt, const QString& detailedCaption)
{
    dlgYesNo box(parent);
    box.Msg->setText(prompt);
    box.YesButton->setText(detailedCaption);
    box.cmdOnlyAddNew->setText(QStringLiteral("Quick Add"));
    box.cmdOnlyAddNew->show();
    box.NoButton->hide();
    box.chkNotAsk->hide();
    // Both answers start as false, so a box closed without either of them comes out as Closed.
    // pbOnlyAdd is looked at first and outranks answ.
    box.answ = false;
    box.pbOnlyAdd = false;
    box.exec();
    if (box.pbOnlyAdd)
        return MissingNameAnswer::QuickAdd;
    return box.answ ? MissingNameAnswer::Detailed : MissingNameAnswer::Closed;
}

long AskForNewLocation(QWidget* parent, const QString& typed)
{
    const MissingNameAnswer answer = AskAboutMissingName(
        parent,
        QStringLiteral("Location is not in the Location list. To automatically add Location click Quick "
                       "Add. To enter the detailed Location information click New Location"),
        QStringLiteral("New Location"));
    if (answer == MissingNameAnswer::QuickAdd)
        return FindOrAddWarehouse(typed);
    if (answer == MissingNameAnswer::Closed)
        return 0;
    OpenRequest request{OpenerKind::Location, -1, true, {}};
    request.presets.insert(QString::fromLatin1(Preset::Name), typed);
    const OpenResult editor = OpenWindow(request);
    return editor.saved && editor.key > 0 ? editor.key : 0;
}

namespace {

void selectLocation(QComboBox* combo, long key)
{
    QVariant k = qlonglong(key);
    SelectComboByKey(combo, k);
}

// Gives -1 when the editor was not saved and otherwise its key, which may be 0. Callers refill
// their list for 0 as well, but take over a key above 0 alone.
long openNewLocation()
{
    OpenRequest request{OpenerKind::Location, -1, true, {}};
    const OpenResult editor = OpenWindow(request);
    if (!editor.saved)
        return -1;
    return editor.key;
}

} // namespace

long LocationComboClick(QComboBox* combo, long current)
{
    // Entry 0 is "<Add new>", 1 the separator, and locations start at 2. With 1 or no entry, key
    // stays current, and the selection at the end puts the combo back on it. After an add, the
    // refill comes before that selection, since the new key has no entry until then.
    const int chosen = combo->currentIndex();
    long key = current;
    if (chosen > 1) {
        key = long(combo->itemData(chosen).toLongLong());
    } else if (chosen == 0) {
        const long added = openNewLocation();
        if (added >= 0) {
            FillLocationCombo(combo, 0, false);
            if (added > 0)
                key = added;
        }
    }
    selectLocation(combo, key);
    return key;
}

LocationLeave LeaveLocationCombo(QComboBox* combo, bool windowReady)
{
    const QString typed = combo->currentText().trimmed();
    if (typed.isEmpty())
        return {LocationLeave::Blank, 0};
    const int shown = combo->currentIndex();
    // The texts are compared untrimmed. An entry's name typed with a blank before it goes on to
    // MatchTypedEntry, which trims, and the combo then shows the entry's own text.
    if (!windowReady || (shown >= 0 && combo->itemText(shown) == combo->currentText()))
        return {};
    try {
        const int listed = MatchTypedEntry(combo);
        if (listed >= 0) {
            combo->setCurrentIndex(listed);
            return {LocationLeave::Chosen, long(combo->itemData(listed).toLongLong())};
        }
        const long key = AskForNewLocation(combo->window(), typed);
        if (key > 0) {
            FillLocationCombo(combo, 0, false);
            selectLocation(combo, key);
            return {LocationLeave::Chosen, key};
        }
    } catch (const AppError& e) {
        ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    // No unlisted name stays in the combo.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    combo->setFocus();
    return {LocationLeave::Refused, 0};
}

bool ChooseLineLocation(QListWidget* list, LineRecordsetModel& lines, int row, int keyColumn, int nameColumn)
{
    const int chosen = list->currentRow();
    if (chosen < 0)
        return false;
    if (chosen == 0) {
        const long added = openNewLocation();
        if (added < 0)
            return false;
        FillWarehouseCombo(list);
        if (added > 0)
            lines.setValue(row, keyColumn, qlonglong(added));
        // Read back from the line after the refill, so that an editor that gave no key leaves the
        // line's former location selected.
        const long key = ToLong(NzZero(lines.value(row, keyColumn)));
        SelectListByKey(list, key);
        // By the key: a line without a listed location must not take "<Add new>" as its name.
        lines.setValue(row, nameColumn, WarehouseNameOf(key));
    } else if (chosen == 1) {
        SelectListByKey(list, ToLong(NzZero(lines.value(row, keyColumn))));
    } else {
        // Entries may show more than the name (the stock there).
        const long key = ToLong(list->item(chosen)->data(Qt::UserRole));
        lines.setValue(row, keyColumn, qlonglong(key));
        lines.setValue(row, nameColumn, WarehouseNameOf(key));
    }
    return true;
}
