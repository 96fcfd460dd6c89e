#pragma once

#include "app/app_root.h"
#include "state/app_state.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A whole terminal on screen for tests that drive the screens: its own settings file in a temporary
// folder, the agent switched off unless a test sets an address, and helpers to find objects by
// objectName and tap them like a finger would.
class ScreenFixture
{
public:
    explicit ScreenFixture(QSize size = QSize(1280, 800));
    ~ScreenFixture();

    AppRoot &root() { return *_root; }
    AppState &state() { return *_root->state(); }
    AppConfig &config() { return *_root->config(); }
    QQuickWindow *window() const { return _root->window(); }

    void resize(QSize size);
    // Starts the demo session and waits until its data is loaded.
    void startDemo();

    // The first object with this objectName: items through the visual tree, popups and models
    // through the objects declared inside items. Null when there is none.
    QObject *find(const QString &objectName) const;
    QQuickItem *item(const QString &objectName) const;
    // True when the item exists and it and all its ancestors are visible.
    bool isShown(const QString &objectName) const;
    // Clicks the centre of the item. False when it is not shown.
    bool tap(const QString &objectName);
    // Lets bindings, animations and queued work run for a moment.
    void settle(int milliseconds = 50);

    // The toast's current text, or empty when none is showing.
    QString toastText() const;
    bool toastIsError() const;

private:
    QTemporaryDir _dir;
    std::unique_ptr<AppRoot> _root;
};

} // namespace testsupport
