#include "app/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");

// Before the window system has framed the window, room for a title bar
// and a thin border.
constexpr QMargins kUsualFrame(4, 30, 4, 4);

// The screen a rectangle lies on most; the primary one when it lies on none.
QScreen* ScreenOf(const QRect& r)
{
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(r);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

QRect FitIntoArea(const QRect& wanted, const QRect& area)
{
    QRect r(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

QMargins WindowFrameMargins(const QWidget& window)
{
    if (window.isVisible() && window.frameGeometry() != window.geometry()) {
        const QRect frame = window.frameGeometry();
        const QRect inner = window.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }
    return kUsualFrame;
}

void FitWindowIntoScreen(QWidget& window)
{
    const QMargins frame = WindowFrameMargins(window);
    const QRect wanted(window.pos(), window.size().grownBy(frame));
    const QScreen* screen = ScreenOf(wanted);
    if (!screen)
        return;
    const QRect fitted = FitIntoArea(wanted, screen->availableGeometry());
    // move() places the frame, resize() sizes the contents.
    window.resize(fitted.size().shrunkBy(frame));
    window.move(fitted.topLeft());
}

void SaveWindowPlace(const QWidget& window, QSettings& settings)
{
    // The frame's top-left corner, as move() takes it, and the contents' size.
    const QRect normal = window.normalGeometry();
    const QMargins frame = WindowFrameMargins(window);
    const QPoint corner =
        window.isMaximized() ? normal.topLeft() - QPoint(frame.left(), frame.top()) : window.pos();
    settings.setValue(kGeometryKey, QRect(corner, normal.size()));
    settings.setValue(kMaximizedKey, window.isMaximized());
}

bool RestoreWindowPlace(QWidget& window, const QSettings& settings)
{
    const QRect saved = settings.value(kGeometryKey).toRect();
    if (!saved.isValid())
        return false;
    window.resize(saved.size());
    window.move(saved.topLeft());
    FitWindowIntoScreen(window);
    if (settings.value(kMaximizedKey).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}
