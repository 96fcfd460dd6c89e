#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include "state/app_state.h"

// The server address dialog: the address being edited, the result of the last connection test and
// whether a test runs. A test stores the address first, so the request goes where the operator
// points; a failed test puts the previous address back.
class ServerDialogModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(QString defaultAddress READ defaultAddress NOTIFY stateChanged)
    Q_PROPERTY(QString exampleAddress READ exampleAddress NOTIFY stateChanged)

public:
    explicit ServerDialogModel(QObject *parent = nullptr);

    AppState *state() const { return _state; }
    // Also fills the field with the address in use.
    void setState(AppState *state);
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
    // Stores the field and returns the address now in use, for the confirmation. Empty when the
    // settings could not be written; the failure is then in result.
    Q_INVOKABLE QString save();

Q_SIGNALS:
    void stateChanged();
    void changed();

private:
    friend QCoro::Task<void> runConnectionTest(QPointer<ServerDialogModel> model, QPointer<AppState> state,
                                               QString address);
    void _finishTest(const QString &result);

    QPointer<AppState> _state;
    QString _address;
    QString _result;
    bool _testing = false;
};
