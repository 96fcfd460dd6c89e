#pragma once

#include "agent/agent_client.h"
#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/captcha.h"
#include "config/app_config.h"
#include "data/pos_repository.h"
#include "domain/cart.h"
#include "domain/models.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace Session {
Q_NAMESPACE
// haldor is a signed-in back-office session.
enum class SessionMode { signedOut, demo, haldor };
Q_ENUM_NS(SessionMode)
} // namespace Session
using Session::SessionMode;

// The one object that owns the session and carries out the operator's commands: signing in or
// starting the demo, loading the menu, orders and floor plan, placing orders with their tickets,
// changing statuses and signing out. Screens redraw from it when it announces a change.
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Session::SessionMode mode READ mode NOTIFY changed)
    // The mode's name ("signedOut", "demo", "haldor"): QML cannot reach lower-case enumeration keys.
    Q_PROPERTY(QString modeName READ modeName NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString operatorName READ operatorName NOTIFY changed)
    Q_PROPERTY(QString storeName READ storeName NOTIFY changed)
    Q_PROPERTY(AppConfig *config READ configObject CONSTANT)
    Q_PROPERTY(AgentClient *agent READ agentObject CONSTANT)
    Q_PROPERTY(Cart *cart READ cartObject CONSTANT)

public:
    // Uses the config for the whole run; it must outlive the state.
    explicit AppState(AppConfig &config, QObject *parent = nullptr);
    ~AppState() override;

    AppConfig &config() const { return _config; }
    ApiClient &api() { return *_api; }
    AuthApi &auth() { return *_auth; }
    AgentClient &agent() { return *_agent; }
    Cart &cart() { return *_cart; }

    SessionMode mode() const { return _mode; }
    QString modeName() const;
    PosRepository *repository() const { return _repository.get(); }
    const std::optional<SessionInfo> &session() const { return _session; }
    const Catalog &catalog() const { return _catalog; }
    const QList<OrderSummary> &orders() const { return _orders; }
    const QList<TableInfo> &tables() const { return _tables; }
    bool busy() const { return _runningRefreshes > 0; }
    const std::optional<QString> &error() const { return _error; }
    QString errorText() const { return _error.value_or(QString()); }
    bool hasError() const { return _error.has_value(); }

    QString operatorName() const;
    QString storeName() const;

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
    void changed();

private:
    AppConfig *configObject() const { return &_config; }
    AgentClient *agentObject() const { return _agent.get(); }
    Cart *cartObject() const { return _cart.get(); }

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

    SessionMode _mode = SessionMode::signedOut;
    // Shared with the loads in flight, so a sign-out during a load cannot pull it from under them.
    std::shared_ptr<PosRepository> _repository;
    std::optional<SessionInfo> _session;
    Catalog _catalog;
    QList<OrderSummary> _orders;
    QList<TableInfo> _tables;
    std::optional<QString> _error;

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
