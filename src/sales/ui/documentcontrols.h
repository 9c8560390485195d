#pragma once
// Small builders of the document windows' controls: named buttons, lookup combos and text
// boxes on a panel, and their places in twips.
#include <QDate>
#include <QPoint>
#include <QRect>
#include <optional>
#include <QSize>
#include <QString>

class LineRecordsetModel;
class QColor;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// Places a control at left, top, width and height in twips.
void PlaceTwips(QWidget* control, double left, double top, double width, double height = 285);
// A button that is never the dialog's default, with its object name, caption and tooltip.
QPushButton* MakeCommandButton(QWidget* panel, const char* name, const QString& caption,
                               const QString& tip = QString());
// A combo (editable ones insert nothing typed).
QComboBox* MakeLookupCombo(QWidget* panel, const char* name, bool editable = true);
// A text box, read-only when locked.
QLineEdit* MakeTextBox(QWidget* panel, const char* name, bool locked = false);
// A combo's background (its box and button), as the status combos show their code.
void PaintComboBackground(QComboBox* combo, const QColor& colour);

// --- shared header rules of the document windows

class QKeyEvent;
// The date boxes open the calendar on a key above code 40: letters, digits, punctuation,
// Insert, Delete and function keys; not modifiers, Backspace, Tab, Enter, Esc, space, the page
// keys, Home, End or arrows.
bool OpensCalendar(const QKeyEvent& key);
// Where the calendar of a box opens (global pixels): just below the box, its left edge with the
// box's; kept inside the window's right edge, and above the box when it would reach below the
// window's bottom.
QPoint CalendarPlace(const QWidget* box, const QSize& calendar);
// The same for any place of a window given in global pixels (a grid cell).
QPoint CalendarPlace(const QWidget* window, const QRect& place, const QSize& calendar);
// The calendar for a date box: the box's date (today when it holds none), picked modally; the
// date picked, nothing when the calendar was closed without one.
std::optional<QDate> PickDateFor(QLineEdit* box);
// An editable combo's typed text equal to one of its entries (letter case ignored, "<Add new>"
// and the separator not counted) selects that entry; its index, or -1 when none.
int MatchTypedEntry(QComboBox* combo);
// The question about a typed master name that is not in its list (prompt): its Yes button reads
// detailedCaption, "Quick Add" is shown, No and the check box are hidden.
enum class MissingNameAnswer { Closed, Detailed, QuickAdd };
MissingNameAnswer AskAboutMissingName(QWidget* parent, const QString& prompt, const QString& detailedCaption);
// The question about a typed location that is not in the list: "New Location" opens the
// location editor with the name, "Quick Add" finds or adds a location of that name. The key
// chosen; 0 when the box was closed or the editor cancelled (or gave no key).
long AskForNewLocation(QWidget* parent, const QString& typed);

// A click on a location combo ("<Add new>", the separator, then the locations): the key the
// header takes. "<Add new>" opens the location editor and, when it saved, refills the combo and
// takes the new key; the separator, or an editor not saved, keeps current. The combo shows the
// key's entry afterwards.
long LocationComboClick(QComboBox* combo, long current);
// Leaving a location combo. Blank: key 0. Nothing more while the window is not ready or the
// text is the selected entry's. A text equal to an entry: that entry, as its click. Another
// text: the new-location question; a location made refills the combo and is selected, else the
// text is cleared and the combo keeps the focus (a failure is shown, and the same follows).
struct LocationLeave {
    enum Outcome { Kept, Blank, Chosen, Refused };
    Outcome outcome = Kept;
    long key = 0;
};
LocationLeave LeaveLocationCombo(QComboBox* combo, bool windowReady);
// A choice in a line's floating location list ("<Add new>", the separator, then the locations)
// for the line row: "<Add new>" opens the location editor and refills the list, the separator
// keeps the line's location, a location goes into the line's key and name columns (the name is
// the location's own, whatever else the entry shows). False when nothing was chosen or the
// editor was not saved (the list stays open).
bool ChooseLineLocation(QListWidget* list, LineRecordsetModel& lines, int row, int keyColumn, int nameColumn);
