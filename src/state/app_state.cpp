#include "app_state.h"

#include "data/demo_data.h"
#include "data/demo_repository.h"
#include "data/haldor_repository.h"
#include "l10n/strings.h"
#include "logging/log_categories.h"

namespace {

// The text form of a failure as screens show it (for back-office errors: message, then details).
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

template<typename T>
struct LoadResult
{
    std::optional<T> value;
    std::exception_ptr failure;
};

// Runs one load to its end and keeps its value or its failure; never throws.
template<typename T>
QCoro::Task<LoadResult<T>> settle(QCoro::Task<T> task)
{
    LoadResult<T> result;
    try {
        result.value.emplace(co_await std::move(task));
    } catch (...) {
        result.failure = std::current_exception();
    }
    co_return result;
}

} // namespace

AppState::AppState(AppConfig &config, QObject *parent)
    : QObject(parent)
    , _config(config)
    , _api(std::make_unique<ApiClient>(config))
    , _captcha(std::make_unique<LoginCaptcha>())
    , _auth(std::make_unique<AuthApi>(*_api, *_captcha))
    , _agent(std::make_unique<AgentClient>())
    , _cart(std::make_unique<Cart>())
{
    _applyLocale();
    _agent->configure(_config.agentUrl());
    _data.setFallbackStoreName(_config.tenancyName());
    connect(&_config, &AppConfig::changed, this, &AppState::_onConfig);
}

AppState::~AppState() = default;

void AppState::_applyLocale()
{
    Strings::setCurrentLocale(_config.localeCode());
}

void AppState::_onConfig()
{
    // The language first, so every screen that rebuilds on the notification reads the new texts.
    _applyLocale();
    _agent->configure(_config.agentUrl());
    _data.setFallbackStoreName(_config.tenancyName());
    Q_EMIT settingsApplied();
}

void AppState::_startSession(SessionMode mode, std::shared_ptr<PosRepository> repository,
                             std::optional<SessionInfo> session)
{
    ++_sessionSerial;
    _repository = std::move(repository);
    _cart->clear();
    _data.setSession(mode, std::move(session), _config.tenancyName());
    qCInfo(lcState).noquote() << "Session started:" << valueName(mode)
                              << (_data.session() ? QStringLiteral("organisation \"%1\"").arg(_data.session()->tenantName)
                                                  : QString());
}

QCoro::Task<void> AppState::testConnection(QString address)
{
    const QString previous = _config.apiBaseUrl();
    std::exception_ptr failure;
    try {
        _config.setApiBaseUrl(address);
        co_await _api->get(QStringLiteral("AbpUserConfiguration/GetAll"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    try {
        _config.setApiBaseUrl(previous);
    } catch (const std::exception &) {
        // The store refused the first write too; the address in use never changed.
    }
    std::rethrow_exception(failure);
}

QCoro::Task<void> AppState::signIn(QString tenancyName, QString userName, QString password)
{
    _config.setTenancyName(tenancyName);
    try {
        co_await _auth->login(tenancyName, userName, password);
    } catch (const std::exception &error) {
        // Who tried stays out of the log; the organisation and the server's answer help support.
        qCWarning(lcState).noquote() << "Sign-in to organisation" << tenancyName << "failed:" << error.what();
        throw;
    }

    SessionInfo session;
    try {
        session = co_await _auth->session();
    } catch (...) {
        // The sign-in itself succeeded; without the session's names the operator is shown as typed.
        session = SessionInfo{userName, QString()};
    }
    _startSession(SessionMode::haldor, std::make_shared<HaldorRepository>(*_api), session);
    co_await refreshAll();
}

QCoro::Task<void> AppState::startDemo()
{
    _startSession(SessionMode::demo, std::make_shared<DemoRepository>(DemoData::orders(), 1043), std::nullopt);
    co_await refreshAll();
}

QCoro::Task<void> AppState::refreshAll()
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 sessionSerial = _sessionSerial;
    const quint64 serial = ++_loadSerial;

    ++_runningRefreshes;
    _data.setError(std::nullopt);
    _data.setBusy(true);

    // All three start before any is awaited, so they run side by side.
    auto catalogTask = settle(repository->loadCatalog());
    auto ordersTask = settle(repository->loadOrders());
    auto tablesTask = settle(repository->loadTables());
    LoadResult<Catalog> catalog = co_await std::move(catalogTask);
    LoadResult<QList<OrderSummary>> orders = co_await std::move(ordersTask);
    LoadResult<QList<TableInfo>> tables = co_await std::move(tablesTask);

    --_runningRefreshes;
    if (sessionSerial != _sessionSerial) {
        // The session ended or changed while loading: its data must not reach the new one.
        _data.setBusy(_runningRefreshes > 0);
        co_return;
    }

    const std::exception_ptr failure = catalog.failure ? catalog.failure
                                       : orders.failure ? orders.failure
                                                        : tables.failure;
    if (failure) {
        // A newer refresh that already succeeded has the last word.
        if (serial > _appliedCatalogSerial)
            _data.setError(failureText(failure));
        qCWarning(lcState).noquote() << "Loading failed:" << failureText(failure);
    } else {
        qCDebug(lcState) << "Loaded" << catalog.value->products.size() << "products," << orders.value->size()
                         << "orders," << tables.value->size() << "tables";
        if (serial > _appliedCatalogSerial) {
            _appliedCatalogSerial = serial;
            _data.setCatalog(std::move(*catalog.value));
        }
        if (serial > _appliedTablesSerial) {
            _appliedTablesSerial = serial;
            _data.setTables(std::move(*tables.value));
        }
        if (serial > _appliedOrdersSerial) {
            _appliedOrdersSerial = serial;
            _data.setOrders(std::move(*orders.value));
        }
    }
    _data.setBusy(_runningRefreshes > 0);
}

QCoro::Task<void> AppState::refreshOrders()
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 sessionSerial = _sessionSerial;
    const quint64 serial = ++_loadSerial;

    LoadResult<QList<OrderSummary>> orders = co_await settle(repository->loadOrders());
    if (sessionSerial != _sessionSerial)
        co_return;
    if (orders.failure) {
        _data.setError(failureText(orders.failure));
        qCWarning(lcState).noquote() << "Loading the orders failed:" << _data.errorText();
    } else if (serial > _appliedOrdersSerial) {
        _appliedOrdersSerial = serial;
        _data.setOrders(std::move(*orders.value));
    }
}

QCoro::Task<QString> AppState::placeOrder(bool paid, QString paymentMethod)
{
    if (!_repository)
        throw std::logic_error("No session is open");
    const std::shared_ptr<PosRepository> repository = _repository;
    const OrderDraft draft = _cart->toDraft(paid, paymentMethod);
    const QList<CartLine> submitted = _cart->lines();

    const QString number = co_await repository->submitOrder(draft);
    qCInfo(lcState).noquote() << "Order" << number << "placed:" << draft.lines.size() << "lines, total" << draft.total
                              << (paid ? QStringLiteral("paid by %1").arg(paymentMethod) : QStringLiteral("unpaid"));
    _printTickets(number, draft);
    // The operator may have rung up more while the order was on its way; only what went stays out.
    _cart->clearSubmitted(submitted);
    co_await refreshOrders();
    co_return number;
}

QCoro::Task<void> AppState::setOrderStatus(OrderSummary order, OrderStatus status)
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    co_await repository->updateOrderStatus(order, status);
    qCInfo(lcState).noquote() << "Order" << order.number << "is now" << valueName(status);
    co_await refreshOrders();
}

QCoro::Task<void> AppState::signOut()
{
    if (_data.mode() == SessionMode::haldor)
        co_await _auth->logout();
    ++_sessionSerial;
    _repository.reset();
    _cart->clear();
    _data.setSession(SessionMode::signedOut, std::nullopt, _config.tenancyName());
    qCInfo(lcState) << "Signed out";
}

nlohmann::ordered_json AppState::ticketRecord(const QString &number, const OrderDraft &draft)
{
    using Record = nlohmann::ordered_json;
    Record record = Record::object();
    record["orderNumber"] = number.toStdString();
    record["service"] = serviceTypeLabel(draft.service).toStdString();
    record["table"] = draft.tableName ? Record(draft.tableName->toStdString()) : Record(nullptr);
    record["customer"] = draft.customerName.toStdString();
    record["phone"] = draft.phone.toStdString();
    record["address"] = draft.address.toStdString();
    record["note"] = draft.note.toStdString();
    record["total"] = draft.total;
    Record lines = Record::array();
    for (const OrderDraftLine &line : draft.lines) {
        Record item = Record::object();
        item["qty"] = line.qty;
        item["name"] = line.name.toStdString();
        item["size"] = line.size.toStdString();
        item["modifiers"] = line.modifierText().toStdString();
        item["total"] = line.unitPrice * line.qty;
        lines.push_back(std::move(item));
    }
    record["lines"] = std::move(lines);
    return record;
}

void AppState::_printTickets(const QString &number, const OrderDraft &draft)
{
    if (_agent->state() != Agent::AgentState::connected)
        return;
    const nlohmann::ordered_json record = ticketRecord(number, draft);
    _agent->print(record, QStringLiteral("KitchenTicket"));
    if (draft.paid)
        _agent->print(record, QStringLiteral("Receipt58m"));
}
