#pragma once

#include "app/app_root.h"
#include "state/app_state.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

namespace testsupport {

// A whole terminal on screen for tests that drive the screens: its own settings file in a temporary
// folder, the agent switched off unless a test sets an address, and helpers to find objects by
// objectName and tap them like a finger would.
//
// Nothing here waits for time to pass. A tap delivers the click and runs what it set off at once
// (queued events, the layout of items); whatever takes time (a transition, the network, a timer)
// is waited for by the test with QTRY_* on the outcome it needs.
//
// While a fixture exists, every QML warning (a binding loop, a TypeError, an unknown property, a
// value that cannot be assigned, a missing delegate role) fails the running test: such a warning
// means a screen shows something other than what its test checks.
class ScreenFixture
{
public:
    explicit ScreenFixture(QSize size = QSize(1280, 800));
    ~ScreenFixture();

    AppRoot &root() { return *_root; }
    AppState &state() { return *_root->state(); }
    AppConfig &config() { return *_root->config(); }
    QQuickWindow *window() const { return _root->window(); }

    // Resizes the window and waits until the screens have been laid out at the new size.
    void resize(QSize size);
    // Starts the demo session and waits until its data is loaded.
    void startDemo();

    // The first object with this objectName: items through the visual tree, popups and models
    // through the objects declared inside items. Null when there is none.
    QObject *find(const QString &objectName) const;
    QQuickItem *item(const QString &objectName) const;
    // True when the item exists and it and all its ancestors are visible and not fully transparent.
    bool isShown(const QString &objectName) const;
    // Where each item is on the window, by name, for checking that targets stay put; an item that
    // does not exist gets an empty rectangle.
    QMap<QString, QRectF> places(const QStringList &objectNames) const;
    // True when the item is shown and nothing is moving it: no page is sliding in or out, and the
    // popup or side panel holding it, if any, has finished opening.
    bool isAtRest(const QString &objectName) const;
    // True once the popup (dialog, menu, side panel) is fully open: its opening transition is over.
    bool isOpened(const QString &popupName) const;
    // True once the popup is gone or hidden: its closing transition is over.
    bool isClosed(const QString &popupName) const;

    // Types ASCII text into whatever has the keyboard focus.
    void type(const QString &text);
    // Clicks the centre of the item, then runs what the click set off (see flush()). False when
    // the item is not shown.
    bool tap(const QString &objectName);
    // Clicks a point of the window, given in window coordinates (a spot on a dimmed barrier beside a
    // panel, which has no item of its own to name), then runs what the click set off.
    void tapAt(QPointF point);
    // Runs the work that input or a changed property left queued, without waiting for time to pass:
    // posted events, deferred deletions, and the polish of items (list delegates, layouts).
    void flush();

    // The toast's current text, or empty when none is showing.
    QString toastText() const;
    bool toastIsError() const;

    // True for a warning that comes from QML: the terminal's category for the engine's warnings,
    // the "qml" and "js" categories (console output), or a message that names a QML file or is one
    // of the engine's errors.
    static bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message);

private:
    QTemporaryDir _dir;
    QtMessageHandler _previousHandler = nullptr;
    std::unique_ptr<AppRoot> _root;
};

} // namespace testsupport
