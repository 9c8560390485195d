#include "windowplacement.h"

#include "core/base/twips.h"
#include "core/base/values.h"
#include "core/settings.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/wholetexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString MaximisedState = QStringLiteral("2");
const QString NormalState = QStringLiteral("0");

std::optional<double> storedTwips(const QString& key)
{
    return ParseNumber(GetSetting(key));
}

// Writes pixels as twips, keeping a stored value that still gives the same pixels.
void storeTwips(const QString& key, int pixels)
{
    const std::optional<double> stored = storedTwips(key);
    const double twips = stored && TwipsToPixels(*stored) == pixels ? *stored : PixelsToTwips(pixels);
    SaveSetting(key, QString::number(std::lround(twips)));
}

bool keepsSize(const PlacementKeys& keys) { return !keys.width.isEmpty() && !keys.height.isEmpty(); }

int overlapArea(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : both.width() * both.height();
}

} // namespace

QRect PlaceOnScreens(const QRect& stored, const QMargins& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return stored;
    const QRect outer = stored.marginsAdded(frame);
    const QRect title(outer.left(), outer.top(), outer.width(), std::max(1, frame.top()));
    const QRect* home = nullptr;
    for (const QRect& s : screens)
        if (s.contains(title)) {
            home = &s;
            break;
        }
    const bool titleOnScreen = home != nullptr;
    if (!home) {
        int best = 0;
        for (const QRect& s : screens)
            if (const int area = overlapArea(outer, s); area > best) {
                best = area;
                home = &s;
            }
        if (!home)
            home = &screens.first();
    }
    const QRect& s = *home;
    // No larger than the screen, frame included.
    const int width = std::max(1, std::min(stored.width(), s.width() - frame.left() - frame.right()));
    const int height = std::max(1, std::min(stored.height(), s.height() - frame.top() - frame.bottom()));
    QRect placed(stored.topLeft(), QSize(width, height));
    if (titleOnScreen && placed.size() == stored.size())
        return stored;
    // The frame's left and top edges within the screen so that all of the title bar shows.
    const int outerWidth = width + frame.left() + frame.right();
    const int left = std::clamp(outer.left(), s.left(), s.left() + s.width() - outerWidth);
    const int top = std::clamp(outer.top(), s.top(), s.top() + s.height() - std::max(1, frame.top()));
    placed.moveTopLeft(QPoint(left + frame.left(), top + frame.top()));
    return placed;
}

QMargins EstimatedFrame()
{
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    auto frameOf = [](const QWidget* w) {
        const QRect inner = w->geometry(), outer = w->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    QList<const QWidget*> shown;
    if (MainForm)
        shown << MainForm;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != MainForm)
            shown << w;
    for (const QWidget* w : shown) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        const QMargins m = frameOf(w);
        // A window manager's frame has a title bar; a frameless platform gives none.
        if (m.top() > 0 && m.top() < 100 && m.left() >= 0 && m.left() < 40)
            return m;
    }
    return QMargins(0, title, 0, 0);
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            screens << s->availableGeometry();
    return screens;
}

void RestoreWindowPlacement(QWidget* window, const PlacementKeys& keys, const QRect& fallback)
{
    auto pixels = [&keys](const QString& suffix, int fallbackPixels) {
        const std::optional<double> twips = storedTwips(keys.name + suffix);
        return twips ? TwipsToPixels(*twips) : fallbackPixels;
    };
    QRect inner(window->geometry().topLeft(), window->size());
    if (keys.position)
        inner.moveTopLeft(QPoint(pixels(QStringLiteral("Left"), fallback.left()), pixels(QStringLiteral("Top"), fallback.top())));
    bool storedSize = false;
    if (keepsSize(keys)) {
        storedSize = storedTwips(keys.name + keys.width) && storedTwips(keys.name + keys.height);
        inner.setSize(QSize(std::max(1, pixels(keys.width, fallback.width())),
                            std::max(1, pixels(keys.height, fallback.height()))));
    }
    inner = PlaceOnScreens(inner, EstimatedFrame(), AvailableScreenAreas());
    // The inner area set at once: a resize soon after the window shows keeps its place.
    window->setGeometry(inner);
    if (storedSize)
        KeepWindowSize(window);
    if (keepsSize(keys) && GetSetting(keys.name + QStringLiteral("WindowState")) == MaximisedState)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys)
{
    if (window->isMinimized())
        return;
    const bool maximised = window->isMaximized();
    QRect inner = window->geometry();
    if (maximised && window->normalGeometry().isValid())
        inner = window->normalGeometry();
    if (keys.position) {
        storeTwips(keys.name + QStringLiteral("Left"), inner.left());
        storeTwips(keys.name + QStringLiteral("Top"), inner.top());
    }
    if (keepsSize(keys)) {
        storeTwips(keys.name + keys.width, inner.width());
        storeTwips(keys.name + keys.height, inner.height());
        SaveSetting(keys.name + QStringLiteral("WindowState"), maximised ? MaximisedState : NormalState);
    }
}

QWidget* OwnerWindow()
{
    auto usable = [](QWidget* w) -> QWidget* {
        if (!w)
            return nullptr;
        w = w->window();
        // A floating list or a calendar speaks for the window that opened it.
        while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::Tool || w->windowType() == Qt::ToolTip)
               && w->parentWidget())
            w = w->parentWidget()->window();
        return w && w->isVisible() && !w->isMinimized() ? w : nullptr;
    };
    if (QWidget* w = usable(QApplication::activeModalWidget()))
        return w;
    if (QWidget* w = usable(QApplication::activeWindow()))
        return w;
    return usable(MainForm);
}

void CentreOnWindow(QWidget* window, const QWidget* owner)
{
    const QMargins frame = EstimatedFrame();
    const QList<QRect> screens = AvailableScreenAreas();
    QRect area;
    if (owner)
        area = owner->frameGeometry();
    else if (!screens.isEmpty())
        area = screens.first();
    const QSize outer = window->size().grownBy(frame);
    QRect inner(QPoint(0, 0), window->size());
    inner.moveTopLeft(area.center() - QPoint(outer.width() / 2, outer.height() / 2)
                      + QPoint(frame.left(), frame.top()));
    window->setGeometry(PlaceOnScreens(inner, frame, screens));
}
