#include "formtools.h"

#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/connect.h"
#include "core/appstate.h"
#include "core/data/connection.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

void PlaceRightOf(QWidget* anchor, QWidget* control, long gap)
{
    if (!anchor || !control)
        return;
    control->move(anchor->x() + anchor->width() + TwipsToPixels(gap), anchor->y());
}

bool IsFormLoaded(const QString& name)
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QWidget* w) { return w->objectName() == name; });
}

void ShrinkWindow(QWidget* w)
{
    if (!w)
        return;
    const QPoint centre = w->geometry().center();
    const int step = std::max(1, TwipsToPixels(200));
    auto place = [&](int width, int height) {
        w->setGeometry(centre.x() - width / 2, centre.y() - height / 2, width, height);
        w->repaint();
    };
    const int minH = TwipsToPixels(500), minW = TwipsToPixels(2000);
    w->setMinimumSize(0, 0);
    for (int h = w->height() - step; h >= minH; h -= step)
        place(w->width(), h);
    for (int wd = w->width() - step; wd >= minW; wd -= step)
        place(wd, w->height());
}

void ReportFailure(const QString& text, bool databaseErrors)
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (databaseErrors && DbConnection && !DbConnection->errors().isEmpty())
        ShowDbErrors();
    else
        ShowErrorBox(text);
}

QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap which)
{
    static QHash<QPair<const QStyle*, int>, QIcon> icons;
    QStyle* style = widget->style();
    const auto key = qMakePair(static_cast<const QStyle*>(style), int(which));
    auto it = icons.constFind(key);
    if (it == icons.constEnd())
        it = icons.insert(key, style->standardIcon(which, nullptr, widget));
    return *it;
}

void StopFilteringEvents(QObject* filter)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(filter);
    filter->removeEventFilter(filter);
    for (QObject* o : filter->findChildren<QObject*>())
        o->removeEventFilter(filter);
}

namespace {

bool takesTyping(const QWidget* w)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

QWidget* FirstTypingControl(QWidget* window)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // The line of an editable combo or a spin box stands for its control.
        QWidget* control = w;
        if (QWidget* p = w->parentWidget(); p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)))
            control = p;
        if (control->isVisibleTo(window) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)
            && takesTyping(control))
            return control;
    }
    return nullptr;
}

bool FocusFirstTypingControl(QWidget* window)
{
    QWidget* control = FirstTypingControl(window);
    if (control)
        control->setFocus(Qt::TabFocusReason);
    return control;
}
