#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "state/app_state.h"

// A card payment the terminal approved after its wait had ended (cancelled, timed out, link lost):
// the money was taken and nobody was waiting for it. Whatever screen is open, the shell puts each
// such payment to the operator, one at a time, until they decide: place the order it was taken for,
// or refund it on the card machine. Nothing is placed on its own.
class LateApprovalModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    // False when the journal could not take it: only a refund is left.
    Q_PROPERTY(bool recorded READ recorded NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit LateApprovalModel(QObject *parent = nullptr);

    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);

    bool pending() const;
    bool recorded() const;
    QString message() const;
    bool busy() const { return _busy; }

    // The operator's answer for the payment shown.
    Q_INVOKABLE void place();
    Q_INVOKABLE void refund();

Q_SIGNALS:
    void commandsChanged();
    void changed();
    // The order was placed; `queued`: it waits to be sent under the local reference `number`.
    void placed(const QString &number, bool queued);
    void failed(const QString &message);

private:
    QPointer<AppState> _commands;
    QMetaObject::Connection _connection;
    bool _busy = false;
};
