#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QQuickWindow;
class QSettings;

// Where the terminal's window sits: its normal (not maximised) frame and whether it is maximised.
struct WindowPlacement
{
    QRect geometry;
    bool maximised = false;

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

// Where the window opens. `stored` is how it was left last time (none on the first start);
// `screens` are the screens' available areas, the primary one first. On the first start the window
// takes its default size in the middle of the primary screen, maximised when that screen is smaller
// than the default. A stored frame is kept while enough of it shows on some screen to be grabbed;
// one left on a screen that is gone comes back to the primary screen, never larger than it.
WindowPlacement chooseWindowPlacement(const std::optional<WindowPlacement> &stored, const QList<QRect> &screens,
                                      QSize defaultSize);

// Reads and writes the placement in the terminal's settings file. A file without one, or with a
// frame that is not a usable rectangle, has none.
std::optional<WindowPlacement> readWindowPlacement(QSettings &settings);
void writeWindowPlacement(QSettings &settings, const WindowPlacement &placement);

// Keeps the window where the operator left it between runs: places it when the screens have
// loaded, follows its normal frame while it is moved or resized (a maximised window still
// remembers the frame it returns to), and stores both when saved.
class WindowPlacementKeeper
{
public:
    WindowPlacementKeeper(QQuickWindow *window, QString settingsPath);

    // Places the window from the stored placement (or the first-start rule).
    void restore();
    // Stores where the window is now. A file that cannot be written is logged, never fatal: the
    // window then opens as it did before.
    void save() const;

private:
    QQuickWindow *_window;
    QString _settingsPath;
    QRect _normalGeometry;
};
