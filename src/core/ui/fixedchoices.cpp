/*
 * Turns a combo into a pick-only list with its own prefix search by keyboard. SetFixedChoices()
 * makes the combo non-editable and attaches one ChoiceKeys filter, which watches both the combo
 * and its popup view and keeps one typed prefix for the two. A matching key moves the highlight in
 * the open list, or chooses the entry at once when the combo itself has the key.
 */
#include "fixedchoices.h"

#include "listselect.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

namespace {

const char* const FixedChoicesSet = "fixedChoices";

// The keys of one combo and of its open list.
class ChoiceKeys : public QObject {
public:
    explicit ChoiceKeys(QComboBox* combo) : QObject(combo), combo_(combo)
    {
        combo->installEventFilter(this);
        // Held by a QPointer because the combo owns its view and may delete it before this filter
        // goes.
        view_ = combo->view();
        view_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || (watched != combo_ && watched != view_))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Access keys and shortcuts are the window's.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        // Arrow keys carry no text, and Enter, Esc and Backspace carry control characters, so
        // these keep their usual effect.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval())
            typed_.clear();
        if (text == QLatin1String(" ") && typed_.isEmpty())
            return false;
        typing_.start();
        // Letters that continue no entry begin a new search when they start one themselves.
        int found = firstStartingWith(typed_ + text);
        if (found >= 0) {
            typed_ += text;
        } else if (!typed_.isEmpty() && (found = firstStartingWith(text)) >= 0) {
            // With entries "Average" and "Cost", "co" then "a" finds nothing for "coa", so the
            // prefix restarts as "a" and finds "Average".
            typed_ = text;
        }
        // The key is swallowed even without a match, so the combo's built-in search never acts on
        // it.
        if (found < 0)
            return true;
        if (watched == view_) {
            view_->setCurrentIndex(combo_->model()->index(found, combo_->modelColumn(), combo_->rootModelIndex()));
        } else if (found != combo_->currentIndex()) {
            combo_->setCurrentIndex(found);
            // setCurrentIndex() does not emit these signals, so they are sent here for slots that
            // wait for a user's choice.
            emit combo_->activated(found);
            emit combo_->textActivated(combo_->itemText(found));
        }
        return true;
    }

private:
    int firstStartingWith(const QString& typed) const
    {
        for (int i = 0; i < combo_->count(); ++i)
            if (combo_->itemText(i).startsWith(typed, Qt::CaseInsensitive))
                return i;
        return -1;
    }

    QComboBox* combo_;
    QPointer<QAbstractItemView> view_;
    QString typed_;
    QElapsedTimer typing_;
};

} // namespace

void SetFixedChoices(QComboBox* combo)
{
    if (!combo || combo->property(FixedChoicesSet).toBool())
        return;
    // Marks the combo so that a second call adds no second filter, which would handle each key
    // twice.
    combo->setProperty(FixedChoicesSet, true);
    // Its entry stays chosen as the combo stops taking text.
    const int chosen = combo->currentIndex();
    combo->setEditable(false);
    combo->setCurrentIndex(chosen);
    new ChoiceKeys(combo);
}

int FixedChoiceIndex(const QComboBox* combo, const QString& text)
{
    if (!combo)
        return -1;
    // The exact match goes first so that entries differing only in letter case can still be told
    // apart.
    const int exact = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : FindComboText(combo, text);
}
