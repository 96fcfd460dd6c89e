#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "state/app_state.h"

// The back office said the session expired, perhaps in the middle of a sale with the card already
// charged. Signing out would throw the basket and the checkout away, so the shell asks for the same
// operator's password over whatever screen is open; once renewed, the refused call is tried again.
class SessionRenewalModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Why the last attempt failed; empty before one failed.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit SessionRenewalModel(QObject *parent = nullptr);

    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);

    bool pending() const { return _commands && _commands->sessionExpired(); }
    QString message() const;
    bool busy() const { return _busy; }
    QString error() const { return _error; }

    Q_INVOKABLE void renew(const QString &password);

Q_SIGNALS:
    void commandsChanged();
    void changed();
    // The back office refused a call for the expiry (again): the question is due.
    void expired();
    void renewed();

private:
    QPointer<AppState> _commands;
    QList<QMetaObject::Connection> _connections;
    bool _busy = false;
    QString _error;
};
