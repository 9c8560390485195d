/*
 * Keeps the controls of a window and one recordset row in step, both ways. load() sends the row's
 * values through show() and showText() into the controls; a user's edit comes back through
 * userEdited(), which reads the text with valueFromText(), writes the row and refreshes the other
 * controls on that field. A focus loss caught by the event filter runs leave(), which tidies or
 * refuses the text. The showing_ flag marks texts the binder sets itself, so that they do not
 * count as edits, and each binding carries its dirty, before and refused state from one step to
 * the next. The recordset is set before load(), and load() runs again after the cursor moves.
 */
#include "rowbinder.h"

#include "fixedchoices.h"
#include "statusline.h"

#include "core/base/apperror.h"
#include "core/base/textfit.h"
#include "core/base/datetext.h"
#include "core/base/numberformat.h"
#include "core/base/values.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace {

const char* const NoSuchItem = "Item cannot be found in the collection corresponding to the requested name or ordinal.";

bool numericType(FieldType t) { return t == FieldType::Integer || t == FieldType::Double; }

// The background of a box without the focus: a locked box's the window's colour of the
// application's palette (not a coloured window's own), any other white.
QColor restingBase(const QWidget* w)
{
    // The cast gives null for anything but a line edit, so a read-only plain text edit rests
    // white.
    auto* box = qobject_cast<const QLineEdit*>(w);
    return box && box->isReadOnly() ? QApplication::palette(w).color(QPalette::Active, QPalette::Window) : QColor(Qt::white);
}

void paintBase(QWidget* w, const QColor& base)
{
    // Works on a copy of the control's own palette, so its other colours stay. Active and Inactive
    // are set alike, so the box does not change colour when its window stops being the active one.
    QPalette p = w->palette();
    p.setColor(QPalette::Active, QPalette::Base, base);
    p.setColor(QPalette::Inactive, QPalette::Base, base);
    w->setPalette(p);
}

// Paints the background of a control while it has the focus.
class FocusColour : public QObject {
public:
    // The control is the parent, so the filter is deleted with it and nobody has to keep the
    // pointer.
    FocusColour(QWidget* control, const QColor& colour) : QObject(control), colour_(colour)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto* w = static_cast<QWidget*>(watched);
            // A combo's pop-up takes the focus for a moment; the box keeps its colour.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // The disabled look stays the style's: a box disabled after it had the focus
                // must not look editable.
                paintBase(w, event->type() == QEvent::FocusIn ? colour_ : restingBase(w));
            }
        }
        // False lets the event go on to the control, which needs it to show or hide its cursor.
        return false;
    }

private:
    QColor colour_;
};

} // namespace

void ColourWhileFocused(QWidget* control, const QColor& colour)
{
    if (control)
        new FocusColour(control, colour);
}

void SetLocked(QLineEdit* box, bool locked)
{
    // Read before setReadOnly() changes it: unlocking has to paint white again, while a box that
    // was not locked and is not being locked keeps whatever palette it has.
    const bool was = box->isReadOnly();
    box->setReadOnly(locked);
    // A box with the focus keeps the focus colour until it loses it.
    if ((locked || was) && !box->hasFocus())
        paintBase(box, restingBase(box));
}

RowBinder::RowBinder(QObject* parent) : QObject(parent) {}
RowBinder::~RowBinder() = default;

// Once bindings exist the recordset must be open, since fieldIndex() gives -1 for a closed one and
// that throws here. Null skips the check. The pointer is taken before the check, so it stays set
// after a throw.
void RowBinder::setRecordset(Recordset* rs)
{
    rs_ = rs;
    if (rs_)
        for (const Binding& b : bindings_)
            if (fieldIndex(b.field) < 0)
                throw AppError(3265, QString::fromLatin1(NoSuchItem));
}

// Without a recordset hasRow() is false, so a late focus loss still reaches leave() but tidies and
// writes nothing, and its left() is blocked.
void RowBinder::release()
{
    setRecordset(nullptr);
    blockSignals(true);
}

// Gives -1 without an open recordset too; displayText() and valueFromText() then treat the field
// as text.
int RowBinder::fieldIndex(const QString& field) const
{
    return rs_ && rs_->isOpen() ? rs_->fieldIndex(field) : -1;
}

bool RowBinder::hasRow() const { return rs_ && rs_->isOpen() && !rs_->bof() && !rs_->eof(); }

// The pointer goes into bindings_, so adding or removing a binding can leave it dangling. Look it
// up again after anything that may do so.
RowBinder::Binding* RowBinder::bindingOf(const QWidget* control)
{
    for (Binding& b : bindings_)
        if (b.control == control)
            return &b;
    return nullptr;
}

const RowBinder::Binding* RowBinder::bindingOf(const QWidget* control) const
{
    for (const Binding& b : bindings_)
        if (b.control == control)
            return &b;
    return nullptr;
}

// An unknown field throws before the list is touched. Rebinding replaces only field and format:
// the character limit and edit state stay, and nothing is shown until load() or refresh().
void RowBinder::addBinding(QWidget* control, const QString& field, const QString& format)
{
    if (rs_ && rs_->isOpen() && fieldIndex(field) < 0)
        throw AppError(3265, QString::fromLatin1(NoSuchItem));
    if (Binding* b = bindingOf(control)) {
        b->field = field;
        b->format = format;
        return;
    }
    Binding binding;
    binding.control = control;
    binding.field = field;
    binding.format = format;
    bindings_.append(binding);
    control->installEventFilter(this);
    // The QPointer may already read null when destroyed arrives, so null entries go as well as
    // matching ones. Counting down keeps the indexes still to be visited valid after a removal.
    connect(control, &QObject::destroyed, this, [this, control] {
        for (int i = bindings_.size() - 1; i >= 0; --i)
            if (bindings_[i].control.isNull() || bindings_[i].control == control)
                bindings_.removeAt(i);
    });
}

void RowBinder::bind(QLineEdit* box, const QString& field, const QString& format)
{
    // Asked before addBinding(), after which the box is known in any case. Connecting again on a
    // rebind would handle each keystroke twice.
    const bool known = bindingOf(box);
    addBinding(box, field, format);
    if (!known)
        connect(box, &QLineEdit::textEdited, this, [this, box] { userEdited(box); });
}

void RowBinder::bind(QPlainTextEdit* box, const QString& field)
{
    const bool known = bindingOf(box);
    addBinding(box, field, QString());
    // Unlike a line edit's textEdited, textChanged also fires when code sets the text, hence the
    // test of showing_.
    if (!known)
        connect(box, &QPlainTextEdit::textChanged, this, [this, box] {
            if (!showing_)
                userEdited(box);
        });
}

void RowBinder::bind(QCheckBox* box, const QString& field)
{
    const bool known = bindingOf(box);
    addBinding(box, field, QString());
    // clicked comes from the user only; setChecked() in showText() does not raise it.
    if (!known)
        connect(box, &QCheckBox::clicked, this, [this, box] { userEdited(box); });
}

void RowBinder::bind(QComboBox* box, const QString& field)
{
    const bool known = bindingOf(box);
    addBinding(box, field, QString());
    if (known)
        return;
    connect(box, &QComboBox::activated, this, [this, box] { userEdited(box); });
    // In an editable combo the inner line edit gets the typing and the focus, so it is connected
    // and filtered as well. The combo must be editable before it is bound, as this is looked at
    // only once.
    if (QLineEdit* edit = box->lineEdit()) {
        connect(edit, &QLineEdit::textEdited, this, [this, box] { userEdited(box); });
        edit->installEventFilter(this);
    }
}

void RowBinder::unbind(QWidget* control)
{
    for (int i = bindings_.size() - 1; i >= 0; --i)
        if (bindings_[i].control == control)
            bindings_.removeAt(i);
    if (control) {
        control->removeEventFilter(this);
        // Drops every connection from the control to the binder, the destroyed one included, so a
        // later bind() starts afresh. Reactions set with onEdited() hang on the binder's own
        // signal and stay.
        disconnect(control, nullptr, this, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
            combo->lineEdit()->removeEventFilter(this);
            disconnect(combo->lineEdit(), nullptr, this, nullptr);
        }
    }
}

QString RowBinder::controlText(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(control))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* k = qobject_cast<const QCheckBox*>(control))
        return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

QString RowBinder::displayText(const Binding& b, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QString();
    const int i = fieldIndex(b.field);
    const FieldType type = i >= 0 ? rs_->field(i).type : FieldType::Text;
    if (numericType(type) && !b.format.isEmpty())
        return FormatNumber(ToDouble(v), b.format);
    return VariantText(v);
}

void RowBinder::showText(QWidget* control, const QString& text)
{
    // The old value is put back rather than false, so a call nested in another showing does not
    // end the outer one's guard.
    const bool was = showing_;
    showing_ = true;
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
        // Shows the beginning of a text longer than the box.
        e->setCursorPosition(0);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(control)) {
        t->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            c->setCurrentIndex(FixedChoiceIndex(c, text));
        }
    } else if (auto* k = qobject_cast<QCheckBox*>(control)) {
        k->setChecked(text == QLatin1String("1"));
    }
    showing_ = was;
}

void RowBinder::show(Binding& b)
{
    // A text the box refused stays until the user types over it or another row is shown: the
    // window's save refuses it, where a value shown over it would be saved unseen.
    if (b.refused)
        return;
    // The next keystroke then takes the row's value as its new before.
    b.dirty = false;
    if (!hasRow()) {
        showText(b.control, QString());
        return;
    }
    const QVariant v = rs_->value(b.field);
    // Any value other than zero ticks the box, so -1 does as well as 1.
    if (qobject_cast<QCheckBox*>(b.control.data()))
        showText(b.control, ToLong(v) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    else
        showText(b.control, displayText(b, v));
}

void RowBinder::load()
{
    untell();
    for (Binding& b : bindings_) {
        if (!b.control)
            continue;
        // Has to precede show(), which leaves a box with a refused text alone.
        b.refused = false;
        const int i = fieldIndex(b.field);
        if (auto* e = qobject_cast<QLineEdit*>(b.control.data())) {
            // The box's own limit counts UTF-16 units and would cut an emoji in half: it only
            // bounds what is pasted; userEdited fits the text to the field's characters.
            const bool sized = i >= 0 && rs_->field(i).type == FieldType::Text && rs_->field(i).definedSize > 0;
            // A size of 40 allows 80 units, since one emoji takes two; userEdited() then cuts to
            // 40 characters.
            e->setMaxLength(sized ? std::min(2 * rs_->field(i).definedSize, 32767) : 32767);
        }
        show(b);
    }
}

// The control must be bound already. The box's own limit can only shrink here: at 100 units from a
// field of 50, 30 characters give 60, while 80 leave 100. load() sets that limit anew, but the
// number kept in the binding still cuts in userEdited().
void RowBinder::setMaxCharacters(QWidget* control, int characters)
{
    Binding* b = bindingOf(control);
    if (!b)
        return;
    b->maxCharacters = characters;
    if (auto* e = qobject_cast<QLineEdit*>(control); e && characters > 0)
        e->setMaxLength(std::min({2 * characters, e->maxLength(), 32767}));
}

void RowBinder::refresh(const QString& field)
{
    for (Binding& b : bindings_)
        if (b.control && b.field.compare(field, Qt::CaseInsensitive) == 0)
            show(b);
}

// The control being typed into is left out, because showing its value again would rewrite the text
// and send the cursor to the start.
void RowBinder::refreshOthers(const QString& field, const QWidget* except)
{
    for (Binding& b : bindings_)
        if (b.control && b.control != except && b.field.compare(field, Qt::CaseInsensitive) == 0)
            show(b);
}

QVariant RowBinder::value(const QString& field) const
{
    if (!hasRow())
        return QVariant();
    return rs_->value(field);
}

void RowBinder::writeToRow(const QString& field, const QVariant& v)
{
    if (hasRow())
        rs_->setValue(field, v);
}

// Without a current row the write is dropped and refresh() empties the field's controls.
void RowBinder::setValue(const QString& field, const QVariant& value)
{
    if (rs_ && rs_->isOpen() && fieldIndex(field) < 0)
        throw AppError(3265, QString::fromLatin1(NoSuchItem));
    writeToRow(field, value);
    refresh(field);
}

void RowBinder::setStatusLine(StatusLine* status) { status_ = status; }

void RowBinder::tell(const QString& message)
{
    if (!status_)
        return;
    // Two refusals in a row keep the text from before the first: "Ready", refusal A, refusal B
    // goes back to "Ready", not to A.
    if (told_.isEmpty() || status_->Stext() != told_)
        statusWas_ = status_->Stext();
    told_ = message;
    status_->setStext(message);
}

void RowBinder::untell()
{
    // Only while the refusal still shows: a text the window put there since stays.
    if (!told_.isEmpty() && status_ && status_->Stext() == told_)
        status_->setStext(statusWas_);
    told_.clear();
}

bool RowBinder::holdsRefusedText(const QWidget* control) const
{
    const Binding* b = bindingOf(control);
    return b && b->refused;
}

bool RowBinder::isNumeric(const QString& field) const
{
    const int i = fieldIndex(field);
    return i >= 0 && numericType(rs_->field(i).type);
}

QString RowBinder::fieldOf(const QWidget* control) const
{
    const Binding* b = bindingOf(control);
    return b ? b->field : QString();
}

QList<QWidget*> RowBinder::controls(const QString& field) const
{
    QList<QWidget*> out;
    for (const Binding& b : bindings_)
        if (b.control && b.field.compare(field, Qt::CaseInsensitive) == 0)
            out << b.control.data();
    return out;
}

// On false, out is untouched and the callers write nothing. A check box is settled before the
// field's type is looked at, so it gives a bool even for a numeric field.
bool RowBinder::valueFromText(const Binding& b, const QString& text, QVariant* out) const
{
    if (qobject_cast<QCheckBox*>(b.control.data())) {
        *out = text == QLatin1String("1");
        return true;
    }
    const int i = fieldIndex(b.field);
    const FieldType type = i >= 0 ? rs_->field(i).type : FieldType::Text;
    // Blank means Null for numbers and dates only; a text field takes its spaces as typed until
    // leave() empties them.
    const bool blank = TrimBlanks(text).isEmpty();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Double: {
        if (blank) {
            *out = QVariant(); // Null
            return true;
        }
        const auto n = ParseNumber(text);
        if (!n)
            return false;
        *out = *n;
        return true;
    }
    case FieldType::Boolean:
        *out = ToLong(text) != 0;
        return true;
    case FieldType::Date: {
        if (blank) {
            *out = QVariant();
            return true;
        }
        const QDate d = ParseDateText(text);
        if (!d.isValid())
            return false;
        *out = QDateTime(d, QTime(0, 0));
        return true;
    }
    // Bytes are not read from text, so an edit leaves a binary field's value as it was.
    case FieldType::Binary: return false;
    default: *out = text; return true;
    }
}

void RowBinder::userEdited(QWidget* control)
{
    Binding* b = bindingOf(control);
    if (!b || showing_)
        return;
    const QString field = b->field;
    // A text longer than the field's size is cut to it, on a character's boundary.
    const int i = fieldIndex(field);
    // The smaller positive limit wins: a field of 50 with a maximum of 30 cuts at 30, with 80 at
    // 50. A field that is not text has only the maximum, and 0 means no cut.
    int size = i >= 0 && rs_->field(i).type == FieldType::Text ? rs_->field(i).definedSize : 0;
    if (b->maxCharacters > 0 && (size <= 0 || b->maxCharacters < size))
        size = b->maxCharacters;
    if (auto* t = qobject_cast<QPlainTextEdit*>(control)) {
        if (size > 0 && CharacterCount(t->toPlainText()) > size) {
            showText(t, FitText(t->toPlainText(), size));
            // Setting the whole text puts the cursor at the start, where the next key would land.
            t->moveCursor(QTextCursor::End);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        if (size > 0 && CharacterCount(e->text()) > size) {
            // Taken before showText() moves the cursor to 0, then held within the shortened text.
            const int at = e->cursorPosition();
            showText(e, FitText(e->text(), size));
            e->setCursorPosition(std::min<int>(at, int(e->text().size())));
        }
    }
    // The row's value before the typing, for a text the box will refuse: what a part of it gave
    // ("9" of "9.90") is no number the user meant.
    if (!b->dirty)
        b->before = value(field);
    b->dirty = true;
    b->refused = false;
    QVariant v;
    // With 5 in the row, typing "12a" writes 1, then 12; "12a" cannot be read and leaves 12.
    // leave() then restores the 5 kept in before.
    if (valueFromText(*b, controlText(control), &v)) {
        writeToRow(field, v);
        refreshOthers(field, control);
    }
    // Sent even when the text could not be read. It comes last because a handler may change the
    // bindings, after which b must not be used.
    emit edited(field, control);
}

// The connection ends with context or the binder, whichever goes first. The control's pointer is
// only compared, so it may outlive the control.
void RowBinder::onEdited(QWidget* control, QObject* context, std::function<void()> reaction)
{
    connect(this, &RowBinder::edited, context, [control, reaction = std::move(reaction)](const QString&, QWidget* c) {
        if (c == control)
            reaction();
    });
}

void RowBinder::leave(QWidget* control)
{
    Binding* b = bindingOf(control);
    if (!b)
        return;
    const QString field = b->field;
    // Combos and check boxes skip the tidy and go straight to left().
    const bool textBox = qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control);
    if (tidyOnLeave_ && textBox && hasRow()) {
        const QString text = controlText(control);
        if (isNumeric(field)) {
            // Dirty is not asked, so merely tabbing through a blank box turns its field's Null
            // into 0.
            if (TrimBlanks(text).isEmpty()) {
                showText(control, QStringLiteral("0"));
                writeToRow(field, 0);
                refreshOthers(field, control);
            } else if (const auto n = ParseNumber(text); !n) {
                // Refused: the text stays for the user to mend (the window's save refuses it), the
                // row keeps what it held before, and the form the locale takes is told.
                if (b->dirty) {
                    // A Null before stays Null (a typed Null would be stored as 0).
                    writeToRow(field, b->before.isNull() ? QVariant() : b->before);
                    refreshOthers(field, control);
                    b = bindingOf(control);
                }
                // Set before numberRefused goes out, so that a handler asking holdsRefusedText()
                // gets true.
                if (b)
                    b->refused = true;
                QApplication::beep();
                tell(UnreadableNumberMessage(QString(), text));
                emit numberRefused(field, control);
            } else if (b->dirty && !b->format.isEmpty()) {
                // Only the look changes; userEdited() has already put the number in the row.
                showText(control, FormatNumber(*n, b->format));
            }
        } else if (!text.isEmpty() && text.trimmed().isEmpty()) {
            showText(control, QString());
            QVariant v;
            // Reading an empty text gives Null for a date and an empty string for a text field,
            // replacing the spaces stored while typing.
            if (valueFromText(*b, QString(), &v))
                writeToRow(field, v);
            refreshOthers(field, control);
        }
        b = bindingOf(control); // the refresh may not have moved it, but stay safe
        // After a refusal the row is already restored, so typing again takes that good value as
        // before. Leaving again untouched beeps once more but does not write.
        if (b)
            b->dirty = false;
        if (b && !b->refused)
            untell();
    }
    emit left(field, control);
}

bool RowBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A combo's own line edit stands for the combo.
        if (w && !bindingOf(w))
            if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
                w = combo;
        // Focus moving between a combo and its line edit is no leaving.
        if (w && bindingOf(w)) {
            // Qt has already named the next focus widget when FocusOut arrives. None at all, as
            // when the application loses the focus, counts as leaving.
            QWidget* to = QApplication::focusWidget();
            const bool inside = to && (to == w || w->isAncestorOf(to));
            if (!inside)
                leave(w);
        }
    }
    return QObject::eventFilter(watched, event);
}
