#pragma once
// Binds an editor's controls to the fields of one Recordset row (the row current when load()
// runs), as bound text boxes, check boxes and field combos: each control shows its field, and
// each edit the user makes goes into the row at once and is reported with edited().
//
// - Line edits and plain text edits show the field as text. A line edit bound to a text column
//   takes the column's defined size as its maximum length (a plain text edit is cut to it).
// - Numeric fields (FieldType Integer or Double) show in the display format given at bind()
//   ("###,##0.00", see FormatNumber), else as plain numbers; typed texts are read back with
//   ParseNumber (a form the user's locale writes). A blank text stores Null; a text that is no
//   number leaves the row's value as it was. Dates show as VariantText and read back with
//   ParseDateText.
// - Check boxes store True or False; combos store their text (editable ones what is typed). A
//   drop-down list shows the entry that stands for the field's text (FixedChoiceIndex), none
//   when no entry does.
// - Leaving a text box tidies it (setTidyOnLeave, on by default): a numeric box that is blank
//   becomes "0"; one that is no number in the user's locale ("9.90" under de_DE, "12a") is
//   refused with a beep (numberRefused): the row keeps the value it had before the typing,
//   the text stays in the box until typed over or another row is loaded (values written from
//   code meanwhile go to the row only), so that the window's save refuses it, and the status
//   line (setStatusLine) tells it with the form the locale takes. Another box that is blank
//   after trimming becomes empty; a number edited in a box with a format is shown in that
//   format again. left() follows every focus loss of a bound control, combos included, so a
//   window can add its own rules.
//
// Code that changes the row goes through setValue(), which shows the value and reports no
// edit. Several controls may show one field; an edit of one refreshes the others.
// Does not: select lookup combos by key (SelectComboByKey does), write the row to the database
// (the window's save does), or follow the recordset's cursor (load() again after a move).
#include "core/data/recordset.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class StatusLine;

class RowBinder : public QObject {
    Q_OBJECT
public:
    explicit RowBinder(QObject* parent = nullptr);
    ~RowBinder() override;

    // The recordset whose current row the controls show; not owned. Set before load().
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return rs_; }
    // For a window's destructor, before its members go: lets go of the recordset and reports
    // nothing more. The bound boxes still lose the focus while they are deleted, and a report
    // then would reach a window that is half gone.
    void release();

    // Binds a control to a field (by name, any letter case). A field the recordset lacks
    // throws AppError 3265 once the recordset is set. Binding a control again rebinds it.
    void bind(QLineEdit* box, const QString& field, const QString& format = QString());
    void bind(QPlainTextEdit* box, const QString& field);
    void bind(QCheckBox* box, const QString& field);
    void bind(QComboBox* box, const QString& field);
    void unbind(QWidget* control);

    // Shows the row's values in every bound control (none reported as an edit); sets the
    // maximum lengths. Without a current row the controls show nothing.
    void load();
    // A bound box's text is cut to at most this many characters (or the field's size when
    // smaller) as it is typed, on a character's boundary; 0 leaves the field's size alone.
    void setMaxCharacters(QWidget* control, int characters);
    // Shows one field's value in its controls.
    void refresh(const QString& field);

    // The row's value of a field; an invalid QVariant without a current row.
    QVariant value(const QString& field) const;
    // Writes a value into the row from code and shows it; no edit is reported.
    void setValue(const QString& field, const QVariant& value);

    // Whether the field is numeric (Integer or Double): the fields the tidy gives "0".
    bool isNumeric(const QString& field) const;
    // The field a control is bound to; empty when it is not bound.
    QString fieldOf(const QWidget* control) const;
    // The controls bound to a field, in the order bound.
    QList<QWidget*> controls(const QString& field) const;
    // The text a bound control shows (a check box: "1" or "0").
    static QString controlText(const QWidget* control);

    // Runs reaction after each edit of control the binder reports, when the row holds the new
    // value. A window reacts to its bound boxes this way: the control's own clicked or activated
    // signal reaches its handlers in the order they were connected, perhaps before the binder.
    void onEdited(QWidget* control, QObject* context, std::function<void()> reaction);

    // Where a refused number is told; none: the beep alone (the window's save tells).
    void setStatusLine(StatusLine* status);
    // Whether a box holds a text it refused on leaving (until typed over or loaded again).
    bool holdsRefusedText(const QWidget* control) const;

    void setTidyOnLeave(bool on) { tidyOnLeave_ = on; }
    bool tidyOnLeave() const { return tidyOnLeave_; }
    // Runs the leaving rules on a bound control as its focus loss does.
    void leave(QWidget* control);

signals:
    // The user changed a bound control (typed, ticked, chose); the row holds the new value
    // when the text could be read.
    void edited(const QString& field, QWidget* control);
    // Leaving refused a numeric box's text that was no number (and beeped).
    void numberRefused(const QString& field, QWidget* control);
    // A bound control lost the focus; the tidy has run.
    void left(const QString& field, QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        QString format;
        bool dirty = false; // typed into since last shown
        int maxCharacters = 0;
        QVariant before;       // the row's value when the typing began
        bool refused = false;  // holds a text refused on leaving
    };

    Binding* bindingOf(const QWidget* control);
    const Binding* bindingOf(const QWidget* control) const;
    void addBinding(QWidget* control, const QString& field, const QString& format);
    int fieldIndex(const QString& field) const;
    bool hasRow() const;
    QString displayText(const Binding& b, const QVariant& v) const;
    void show(Binding& b);
    void showText(QWidget* control, const QString& text);
    void userEdited(QWidget* control);
    // The row value a control's text stands for; false when the text cannot be read.
    bool valueFromText(const Binding& b, const QString& text, QVariant* out) const;
    void writeToRow(const QString& field, const QVariant& v);
    void refreshOthers(const QString& field, const QWidget* except);
    void tell(const QString& message);
    void untell();

    Recordset* rs_ = nullptr;
    QList<Binding> bindings_;
    bool showing_ = false;
    bool tidyOnLeave_ = true;
    QPointer<StatusLine> status_;
    QString told_;      // the refusal the status line shows
    QString statusWas_; // what it showed before
};

// Gives a control the background colour while it has the focus, white when it loses it (a
// locked box its locked look again), the editors' focus colour, RGB 236, 255, 255.
void ColourWhileFocused(QWidget* control, const QColor& colour = QColor(236, 255, 255));
// Locks a box the window fills itself (a date from the calendar, a customer from the picker,
// a total) or unlocks it: a locked box takes no typing and shows the window's colour behind its
// text, as platforms show a read-only box (the style alone draws it as any other); it still
// takes the focus, so that its keys (the calendar's) and its check on leaving work.
void SetLocked(QLineEdit* box, bool locked = true);
