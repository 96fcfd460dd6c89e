#pragma once

#include "agent/agent_client.h"
#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/captcha.h"
#include "config/app_config.h"
#include "data/pos_repository.h"
#include "domain/cart.h"
#include "domain/models.h"
#include "session_data.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>


// The one object that owns the session and carries out the operator's commands: signing in or
// starting the demo, loading the menu, orders and floor plan, placing orders with their tickets,
// changing statuses and signing out. What it has loaded lives in its SessionData, which announces
// each kind of change on its own signal.
class AppState : public QObject
{
    Q_OBJECT

public:
    // Uses the config for the whole run; it must outlive the state.
    explicit AppState(AppConfig &config, QObject *parent = nullptr);
    ~AppState() override;

    AppConfig &config() const { return _config; }
    ApiClient &api() { return *_api; }
    AuthApi &auth() { return *_auth; }
    AgentClient &agent() { return *_agent; }
    Cart &cart() { return *_cart; }

    // The session's loaded data, read-only for everyone but this object.
    SessionData &data() { return _data; }
    const SessionData &data() const { return _data; }

    SessionMode mode() const { return _data.mode(); }
    PosRepository *repository() const { return _repository.get(); }
    const std::optional<SessionInfo> &session() const { return _data.session(); }
    const Catalog &catalog() const { return _data.catalog(); }
    const QList<OrderSummary> &orders() const { return _data.orders(); }
    const QList<TableInfo> &tables() const { return _data.tables(); }
    bool busy() const { return _data.busy(); }
    const std::optional<QString> &error() const { return _data.error(); }
    QString errorText() const { return _data.errorText(); }
    bool hasError() const { return _data.hasError(); }

    QString operatorName() const { return _data.operatorName(); }
    QString storeName() const { return _data.storeName(); }

    // The server dialog's connection test: stores the address, so the request goes where the
    // operator points, and asks the back office for its configuration. A failure puts the previous
    // address back and is thrown.
    QCoro::Task<void> testConnection(QString address);
    QCoro::Task<void> signIn(QString tenancyName, QString userName, QString password);
    QCoro::Task<void> startDemo();
    QCoro::Task<void> refreshAll();
    QCoro::Task<void> refreshOrders();
    // The number of the placed order. Throws when the data source refuses it; the basket is kept.
    QCoro::Task<QString> placeOrder(bool paid, QString paymentMethod);
    QCoro::Task<void> setOrderStatus(OrderSummary order, OrderStatus status);
    QCoro::Task<void> signOut();

    // The ticket record the agent prints for a placed order (kitchen ticket and receipt).
    static nlohmann::ordered_json ticketRecord(const QString &number, const OrderDraft &draft);

Q_SIGNALS:
    // A settings change has been applied: the texts' language is current and the agent link
    // follows the new address.
    void settingsApplied();

private:

    void _onConfig();
    void _applyLocale();
    void _startSession(SessionMode mode, std::shared_ptr<PosRepository> repository,
                       std::optional<SessionInfo> session);
    void _printTickets(const QString &number, const OrderDraft &draft);

    AppConfig &_config;
    std::unique_ptr<ApiClient> _api;
    std::unique_ptr<LoginCaptcha> _captcha;
    std::unique_ptr<AuthApi> _auth;
    std::unique_ptr<AgentClient> _agent;
    std::unique_ptr<Cart> _cart;

    SessionData _data;
    // Shared with the loads in flight, so a sign-out during a load cannot pull it from under them.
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
};
