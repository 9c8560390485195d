#include "formtools.h"

#include "core/base/presenter.h"
#include "core/base/twips.h"
#include "core/connect.h"
#include "core/appstate.h"
#include "core/data/connection.h"

#include <QAbstractButton>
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
#include <cmath>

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

namespace {

void selectAllOf(QWidget* box)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->selectAll();
}

// Selects the box whole as it takes the focus, until a key or a mouse button is pressed in its
// window. Lives as a child of the box.
class TypedNameSelection : public QObject {
public:
    explicit TypedNameSelection(QWidget* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~TypedNameSelection() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn && watched == box_) {
            selectAllOf(box_);
        } else if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == box_->window()) {
                // The user is at the window: from now on the box behaves as any other.
                box_->removeEventFilter(this);
                qApp->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* box_;
};

} // namespace

void SelectTypedName(QWidget* box)
{
    if (!box)
        return;
    new TypedNameSelection(box);
    box->setFocus(Qt::OtherFocusReason);
    selectAllOf(box);
}

namespace {

// The relative luminance of a colour (sRGB), as contrast ratios are reckoned from.
double luminance(const QColor& c)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

void SetStripColour(QAbstractButton* button, const QColor& strip)
{
    // Black stands out 3:1 from a strip of luminance 0.1 and above. Below, white: styles draw
    // the ring in a shade of the window colour, from white a light grey, which still does.
    const QColor ink = luminance(strip) >= 0.1 ? QColor(Qt::black) : QColor(Qt::white);
    QPalette p = button->palette();
    p.setColor(QPalette::Window, ink);
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::Base, strip);
    button->setPalette(p);
    // A button that fills its background fills it with the strip's colour.
    button->setBackgroundRole(QPalette::Base);
}
