/*
 * Keeps Alt letters unambiguous within a window and makes them act like clicks. SettleMnemonics
 * hands out the letters, working from the designed caption that each button carries as a property,
 * so it can be run again after buttons show or hide. One event filter on the application sees
 * events before their receivers do: it settles a dialog at its showing, moves the focus ahead of a
 * button's shortcut and swallows Alt letters that reach a typing control.
 */
#include "mnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QShortcutEvent>
#include <QTextEdit>

namespace {

const char* const DesignedCaption = "stocklaneDesignedCaption";

// The key is Alt with the upper-case letter as one number, so "&Save" and "&select" give the same
// value and clash; 0 means the caption has no letter.
int mnemonicKey(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? 0 : key[0].toCombined();
}

// The caption a button was made with; a caption that code set since (neither the designed one
// nor it shown plain) becomes the designed one.
QString designedCaption(QAbstractButton* b)
{
    const QString shown = b->text();
    const QVariant kept = b->property(DesignedCaption);
    QString designed = kept.isValid() ? kept.toString() : shown;
    // With "&Save" kept, a shown "Save" is the settled form and changes nothing, while a shown
    // "&Store" was set by code and replaces the kept caption.
    if (shown != designed && shown != WithoutMnemonic(designed))
        designed = shown;
    if (!kept.isValid() || kept.toString() != designed)
        b->setProperty(DesignedCaption, designed);
    return designed;
}

// Controls into which a letter key types (or, a combo, with which it chooses).
bool typesLetters(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o)
           || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
           || qobject_cast<const QComboBox*>(o);
}

class KeyboardMnemonics : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A shortcut of that letter would have taken the key before it reached a control:
            // none is there (or its button is disabled), and Alt never types.
            const auto* key = static_cast<const QKeyEvent*>(event);
            // Alt with Ctrl or Meta passes, as some keyboard layouts type characters that way.
            // Keys without printable text pass too, so Alt+Down still opens a combo.
            const Qt::KeyboardModifiers m = key->modifiers();
            if ((m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty()
                && key->text().at(0).isPrint() && typesLetters(watched))
                return true;
            break;
        }
        // The event goes on to the button after this, so the box left behind handles its loss of
        // focus before the click runs.
        case QEvent::Shortcut: {
            auto* button = qobject_cast<QAbstractButton*>(watched);
            const auto* shortcut = static_cast<const QShortcutEvent*>(event);
            // Only its letter: a key given to a button for repeated use (F5) leaves the focus.
            if (button && !shortcut->isAmbiguous() && button->isEnabled() && button->isVisible()
                && (button->focusPolicy() & Qt::TabFocus) && !button->hasFocus()
                && shortcut->key() == QKeySequence::mnemonic(button->text()))
                button->setFocus(Qt::ShortcutFocusReason);
            break;
        }
        case QEvent::Show: {
            auto* dialog = qobject_cast<QDialog*>(watched);
            // A dialog embedded in another window is not settled by itself, since its buttons
            // share the letters of the window around it.
            if (dialog && dialog->isWindow()) {
                const QMenuBar* bar = nullptr;
                // The search also finds menu bars of windows nested below the dialog; only one in
                // the dialog itself competes for its letters.
                for (const QMenuBar* b : dialog->findChildren<QMenuBar*>())
                    if (b->window() == dialog)
                        bar = b;
                SettleMnemonics(dialog, bar);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

QString WithoutMnemonic(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        // "&Save && E&xit" becomes "Save && Exit": a pair is copied whole and skipped, so its
        // second half is not taken for a marker. A lone "&" at the very end stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            if (caption[i + 1] == QLatin1Char('&'))
                out += QLatin1String("&&");
            ++i;
            if (caption[i] != QLatin1Char('&'))
                out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

void SettleMnemonics(QWidget* window, const QMenuBar* bar)
{
    if (!window)
        return;
    // Letters are claimed in order of precedence, menu titles first. With a menu "&File", a button
    // "&Find" turns into "Find"; of the buttons "&Save" and "&Select" the first found keeps its
    // letter.
    QSet<int> taken;
    if (bar)
        for (const QAction* a : bar->actions())
            if (a->isVisible())
                if (const int key = mnemonicKey(a->text()))
                    taken.insert(key);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window)
            continue;
        const QString designed = designedCaption(b);
        const int key = mnemonicKey(designed);
        if (!key)
            continue;
        // Asks whether the button would show along with the window, so the answer also holds
        // before the window is on screen.
        const bool visible = b->isVisibleTo(window);
        const QString want = visible && taken.contains(key) ? WithoutMnemonic(designed) : designed;
        // Setting the text also resets the button's shortcut, so a plain caption really gives up
        // its Alt letter. A hidden button gets its designed caption back but claims no letter
        // below.
        if (b->text() != want)
            b->setText(want);
        if (visible)
            taken.insert(key);
    }
}

void InstallKeyboardMnemonics()
{
    static KeyboardMnemonics* filter = nullptr;
    // A second call would otherwise filter each event twice. Without an application nothing is
    // recorded, so a later call can still install it.
    if (filter || !qApp)
        return;
    filter = new KeyboardMnemonics(qApp);
    qApp->installEventFilter(filter);
}
