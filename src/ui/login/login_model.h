#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "state/app_state.h"

// The sign-in screen's own state: whether a sign-in runs and the text of the last failure.
class LoginModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit LoginModel(QObject *parent = nullptr);

    AppState *state() const { return _state; }
    void setState(AppState *state);
    bool busy() const { return _busy; }
    QString error() const { return _error; }

    // Starts a sign-in with the fields as typed; does nothing while one runs.
    Q_INVOKABLE void signIn(const QString &tenancyName, const QString &userName, const QString &password);
    Q_INVOKABLE void startDemo();

Q_SIGNALS:
    void stateChanged();
    void changed();

private:
    QPointer<AppState> _state;
    bool _busy = false;
    QString _error;
};
