#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include "config/app_config.h"
#include "state/app_state.h"

#include <QtQmlIntegration/qqmlintegration.h>

// The server address dialog: the address being edited, the result of the last connection test and
// whether a test runs. A test stores the address first, so the request goes where the operator
// points; a failed test puts the previous address back.
class ServerDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppConfig *config READ config WRITE setConfig NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(QString defaultAddress READ defaultAddress NOTIFY dependenciesChanged)
    Q_PROPERTY(QString exampleAddress READ exampleAddress NOTIFY dependenciesChanged)

public:
    explicit ServerDialogModel(QObject *parent = nullptr);

    AppConfig *config() const { return _config; }
    // Also fills the field with the address in use.
    void setConfig(AppConfig *config);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);
    QString address() const { return _address; }
    void setAddress(const QString &address);
    QString result() const { return _result; }
    bool testing() const { return _testing; }
    QString defaultAddress() const;
    // The hint of the field: the build's default written with a trailing "/".
    QString exampleAddress() const;

    // Puts the build's default address into the field; nothing is stored.
    Q_INVOKABLE void resetToDefault();
    Q_INVOKABLE void testConnection();
    // A back-office session belongs to the server it signed in to: its token and its journal are that
    // server's. Testing or saving another address during one ends it once the address is kept, so the
    // next sign-in is to the new server, in that server's journal.
    Q_INVOKABLE bool changesSession() const;
    // Asked first when it does: that the operator is signed out, and what will wait for which server.
    // Empty when the address in the field is the session's (or there is no back-office session).
    Q_INVOKABLE QString changeQuestion() const;
    // Stores the field and returns the address now in use, for the confirmation. Empty when the
    // settings could not be written; the failure is then in result.
    Q_INVOKABLE QString save();

Q_SIGNALS:
    void dependenciesChanged();
    void changed();

private:
    void _finishTest(const QString &result);
    void _endSession();

    QPointer<AppConfig> _config;
    QPointer<AppState> _commands;
    QString _address;
    QString _result;
    bool _testing = false;
};
