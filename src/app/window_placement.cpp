/*
 * Puts a window back where it was last time, as long as the operator can still reach it there.
 * restore collects the screens, reads the stored placement, lets chooseWindowPlacement settle the
 * frame and applies it; save writes the placement back to the INI file. Between the two,
 * _normalGeometry follows the window's moves and resizes, so the frame from before maximising is
 * not lost.
 */
#include "window_placement.h"

#include "logging/log_categories.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <algorithm>

namespace {

constexpr auto geometryKey = "window.geometry";
constexpr auto maximisedKey = "window.maximised";

// How much of a frame must show on a screen for the operator to grab it again.
constexpr int grabWidth = 120;
constexpr int grabHeight = 60;

QRect centredIn(const QRect &screen, QSize size)
{
    // Each side is cut on its own: 1280x700 on a 1024x768 screen becomes 1024x700.
    size = size.boundedTo(screen.size());
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(screen.center());
    return frame;
}

bool canBeGrabbed(const QRect &frame, const QList<QRect> &screens)
{
    return std::any_of(screens.cbegin(), screens.cend(), [&](const QRect &screen) {
        const QRect shown = frame.intersected(screen);
        // The strip must show on one single screen; parts on two are not added up. A 1000-wide
        // frame at x 1850 on a 1920-wide screen shows 70 of the 120 needed and fails. A frame
        // smaller than the strip has to show whole.
        return shown.width() >= std::min(grabWidth, frame.width()) &&
               shown.height() >= std::min(grabHeight, frame.height());
    });
}

} // namespace

WindowPlacement chooseWindowPlacement(const std::optional<WindowPlacement> &stored, const QList<QRect> &screens,
                                      QSize defaultSize)
{
    // Without any screen (a platform that reports none) the frame is only a size.
    const QRect primary = screens.isEmpty() ? QRect(QPoint(0, 0), defaultSize) : screens.constFirst();
    if (!stored) {
        // A default size that does not fit starts maximised: 1280x800 on 1024x768 gives a 1024x768
        // frame with the flag set.
        const bool small = primary.width() < defaultSize.width() || primary.height() < defaultSize.height();
        return {centredIn(primary, defaultSize), small};
    }
    if (canBeGrabbed(stored->geometry, screens))
        return *stored;
    // The stored frame is out of reach, for instance after its screen was unplugged: only its
    // position is given up, its size kept as far as the primary screen allows.
    return {centredIn(primary, stored->geometry.size()), stored->maximised};
}

std::optional<WindowPlacement> readWindowPlacement(QSettings &settings)
{
    const QVariant frame = settings.value(QLatin1String(geometryKey));
    if (!frame.isValid() || !frame.canConvert<QRect>())
        return std::nullopt;
    const QRect geometry = frame.toRect();
    // A rectangle without positive width and height counts as nothing stored.
    if (!geometry.isValid())
        return std::nullopt;
    return WindowPlacement{geometry, settings.value(QLatin1String(maximisedKey), false).toBool()};
}

void writeWindowPlacement(QSettings &settings, const WindowPlacement &placement)
{
    settings.setValue(QLatin1String(geometryKey), placement.geometry);
    settings.setValue(QLatin1String(maximisedKey), placement.maximised);
}

WindowPlacementKeeper::WindowPlacementKeeper(QQuickWindow *window, QString settingsPath)
    : _window(window)
    , _settingsPath(std::move(settingsPath))
{
    // The frame a maximised window returns to is the last one it had while it was not maximised.
    const auto follow = [this] {
        // Only an empty state passes, so minimised and full-screen frames are left out as well as
        // maximised ones.
        if (_window->windowStates() == Qt::WindowNoState && _window->isVisible())
            _normalGeometry = _window->geometry();
    };
    QObject::connect(_window, &QWindow::xChanged, _window, follow);
    QObject::connect(_window, &QWindow::yChanged, _window, follow);
    QObject::connect(_window, &QWindow::widthChanged, _window, follow);
    QObject::connect(_window, &QWindow::heightChanged, _window, follow);
}

void WindowPlacementKeeper::restore()
{
    QList<QRect> screens;
    // The primary screen goes first because chooseWindowPlacement centres on the first entry.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    QSettings settings(_settingsPath, QSettings::IniFormat);
    // The window's present size serves as the default, so it must be set before restore is called.
    const WindowPlacement placement =
        chooseWindowPlacement(readWindowPlacement(settings), screens, _window->size());
    _window->setGeometry(placement.geometry);
    // Set by hand, since follow ignores changes while the window is hidden; a window that starts
    // maximised would otherwise have no frame for save to store.
    _normalGeometry = placement.geometry;
    if (placement.maximised)
        _window->setWindowStates(Qt::WindowMaximized);
}

void WindowPlacementKeeper::save() const
{
    const bool maximised = _window->windowStates().testFlag(Qt::WindowMaximized);
    const bool normal = _window->windowStates() == Qt::WindowNoState;
    // A window in its normal state is stored as it is; otherwise the frame it returns to.
    const QRect frame = normal ? _window->geometry() : _normalGeometry;
    // With no usable frame known, what is already stored stays untouched.
    if (!frame.isValid())
        return;
    QSettings settings(_settingsPath, QSettings::IniFormat);
    writeWindowPlacement(settings, {frame, maximised});
    // setValue alone may leave the change in memory; writing it out now lets status() report a
    // failure.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcApp) << "The window's place could not be stored in" << _settingsPath;
}
