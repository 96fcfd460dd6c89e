#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "state/app_state.h"

#include <QtQmlIntegration/qqmlintegration.h>

// The sign-in screen's own state: whether a sign-in runs and the text of the last failure.
class LoginModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit LoginModel(QObject *parent = nullptr);

    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);
    bool busy() const { return _busy; }
    QString error() const { return _error; }

    // Starts a sign-in with the fields as typed; does nothing while one runs.
    Q_INVOKABLE void signIn(const QString &tenancyName, const QString &userName, const QString &password);
    Q_INVOKABLE void startDemo();

Q_SIGNALS:
    void commandsChanged();
    void changed();

private:
    QPointer<AppState> _commands;
    bool _busy = false;
    QString _error;
};
