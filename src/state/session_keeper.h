#pragma once

#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/captcha.h"
#include "config/app_config.h"
#include "data/pos_repository.h"
#include "state/session_data.h"

#include <QCoroTask>
#include <QObject>
#include <memory>

// Keeps the operator's session: signs in (or starts the demo), renews an expired one, signs out,
// and loads what the session shows (menu, orders, floor plan) into its SessionData. Owns the
// repository the session talks to; what else lives for a session (the journal, payments, the
// basket) follows the starting() and ending() signals.
class SessionKeeper : public QObject
{
    Q_OBJECT

public:
    // Uses the config for the whole run; it must outlive the keeper.
    explicit SessionKeeper(AppConfig &config, QObject *parent = nullptr);
    ~SessionKeeper() override;

    ApiClient &api() { return *_api; }
    AuthApi &auth() { return *_auth; }
    SessionData &data() { return _data; }
    const SessionData &data() const { return _data; }
    SessionMode mode() const { return _data.mode(); }
    // Shared with the loads and sends in flight, so a sign-out cannot pull it from under them.
    const std::shared_ptr<PosRepository> &repository() const { return _repository; }

    // The server dialog's connection test: stores the address, so the request goes where the
    // operator points, and asks the back office for its configuration. A failure puts the previous
    // address back and is thrown.
    QCoro::Task<void> testConnection(QString address);
    QCoro::Task<void> signIn(QString tenancyName, QString userName, QString password);
    QCoro::Task<void> startDemo();
    // Signs the same operator in again, keeping everything of the session; then reloads. Throws as
    // signIn does (the session stays expired).
    QCoro::Task<void> renewSession(QString password);
    QCoro::Task<void> signOut();

    QCoro::Task<void> refreshAll();
    QCoro::Task<void> refreshOrders();
    QCoro::Task<void> setOrderStatus(OrderSummary order, OrderStatus status);

    // Whether the back office answered that the session expired since the operator last signed in.
    bool sessionExpired() const { return _sessionExpired; }
    // Who signed in, as typed: the one whose password renews the session.
    const QString &signedInUser() const { return _signedInUser; }
    // While the address in use may not be the session's server (a connection test stores the one it
    // tries; a sign-out may follow a change of server), nothing of the session's may be sent.
    bool sendingHeld() const { return _testingConnection || _signingOut; }

    // Every answer of the back office passes here: the header's server dot, and an expired session.
    void noteServerOutcome(const std::exception_ptr &failure);

Q_SIGNALS:
    // A session begins, before it is announced: what lives for a session is set up for `mode`, so
    // screens that open with the announcement already see it.
    void starting(SessionMode mode);
    // The new session was announced.
    void started();
    // The session ends, before the signed-out state is announced.
    void ending();
    // The back office refused a call because the session expired; announced at every such refusal.
    void sessionExpiryReported();
    // The session was renewed: what was refused for its expiry may be tried again.
    void sessionRenewed();

private:
    // A load's ticket: the repository it reads from, the session it is for, and its place among loads.
    struct Load
    {
        std::shared_ptr<PosRepository> repository;
        quint64 sessionSerial = 0;
        quint64 serial = 0;
    };
    // None without a session.
    std::optional<Load> _startLoad();
    void _start(SessionMode mode, std::shared_ptr<PosRepository> repository, std::optional<SessionInfo> session);
    void _noteExpiry(const std::exception_ptr &failure);
    void _loaded(quint64 serial, Catalog catalog, QList<OrderSummary> orders, QList<TableInfo> tables);

    AppConfig &_config;
    std::unique_ptr<ApiClient> _api;
    std::unique_ptr<LoginCaptcha> _captcha;
    std::unique_ptr<AuthApi> _auth;
    SessionData _data;
    std::shared_ptr<PosRepository> _repository;

    // Loads of the same data may overlap (a refresh still running when an order is placed and the
    // orders reload). Each load takes a ticket when it starts; a result is applied only when no
    // load that started later has been applied already, so the newest data always wins.
    quint64 _sessionSerial = 0;
    quint64 _loadSerial = 0;
    quint64 _appliedCatalogSerial = 0;
    quint64 _appliedTablesSerial = 0;
    quint64 _appliedOrdersSerial = 0;
    int _runningRefreshes = 0;

    bool _testingConnection = false;
    bool _signingOut = false;
    QString _signedInUser;
    bool _sessionExpired = false;
};
