#include "session_keeper.h"

#include "data/background_read.h"
#include "data/demo_data.h"
#include "data/demo_repository.h"
#include "data/haldor_repository.h"
#include "logging/log_categories.h"
#include "state/back_office_failure.h"

#include <QPointer>

namespace {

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

SessionKeeper::SessionKeeper(AppConfig &config, QObject *parent)
    : QObject(parent)
    , _config(config)
    , _api(std::make_unique<ApiClient>(config))
    , _captcha(std::make_unique<LoginCaptcha>())
    , _auth(std::make_unique<AuthApi>(*_api, *_captcha))
{
    _data.setFallbackStoreName(_config.tenancyName());
}

SessionKeeper::~SessionKeeper() = default;

void SessionKeeper::_start(SessionMode mode, std::shared_ptr<PosRepository> repository,
                           std::optional<SessionInfo> session)
{
    ++_sessionSerial;
    if (_repository)
        _repository->supersedeLoads();
    _repository = std::move(repository);
    _sessionExpired = false;
    _signedInUser.clear();
    Q_EMIT starting(mode);
    _data.setSession(mode, std::move(session), _config.tenancyName());
    qCInfo(lcState).noquote() << "Session started:" << valueName(mode)
                              << (_data.session() ? QStringLiteral("organisation \"%1\"").arg(_data.session()->tenantName)
                                                  : QString());
    Q_EMIT started();
}

QCoro::Task<void> SessionKeeper::testConnection(QString address)
{
    const QString previous = _config.apiBaseUrl();
    const QPointer<SessionKeeper> alive(this);
    std::exception_ptr failure;
    _testingConnection = true;
    try {
        _config.setApiBaseUrl(address);
        co_await _api->get(QStringLiteral("AbpUserConfiguration/GetAll"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        _testingConnection = false;
    if (!failure)
        co_return;
    try {
        _config.setApiBaseUrl(previous);
    } catch (const std::exception &) {
        // The store refused the first write too; the address in use never changed.
    }
    std::rethrow_exception(failure);
}

QCoro::Task<void> SessionKeeper::signIn(QString tenancyName, QString userName, QString password)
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
    _start(SessionMode::haldor, std::make_shared<HaldorRepository>(*_api), session);
    _signedInUser = userName;
    co_await refreshAll();
}

QCoro::Task<void> SessionKeeper::renewSession(QString password)
{
    if (_data.mode() != SessionMode::haldor)
        co_return;
    const quint64 sessionSerial = _sessionSerial;
    const QPointer<SessionKeeper> alive(this);
    try {
        co_await _auth->login(_config.tenancyName(), _signedInUser, password);
    } catch (const std::exception &error) {
        qCWarning(lcState).noquote() << "Renewing the session failed:" << error.what();
        throw;
    }
    // Signed out meanwhile: the renewed token is the new session's concern, nothing to retry.
    if (!alive || sessionSerial != _sessionSerial)
        co_return;
    _sessionExpired = false;
    qCInfo(lcState) << "Session renewed";
    Q_EMIT sessionRenewed();
    co_await refreshAll();
}

QCoro::Task<void> SessionKeeper::startDemo()
{
    _start(SessionMode::demo, std::make_shared<DemoRepository>(DemoData::orders(), 1043), std::nullopt);
    co_await refreshAll();
}

QCoro::Task<void> SessionKeeper::signOut()
{
    // Nothing more goes out for this session: the address in use may already be another server's.
    _signingOut = true;
    const QPointer<SessionKeeper> alive(this);
    if (_data.mode() == SessionMode::haldor)
        co_await _auth->logout();
    if (!alive)
        co_return;
    _signingOut = false;
    ++_sessionSerial;
    if (_repository)
        _repository->supersedeLoads();
    _repository.reset();
    Q_EMIT ending();
    _sessionExpired = false;
    _signedInUser.clear();
    _data.setSession(SessionMode::signedOut, std::nullopt, _config.tenancyName());
    qCInfo(lcState) << "Signed out";
}

std::optional<SessionKeeper::Load> SessionKeeper::_startLoad()
{
    if (!_repository)
        return std::nullopt;
    return Load{_repository, _sessionSerial, ++_loadSerial};
}

QCoro::Task<void> SessionKeeper::refreshAll()
{
    const std::optional<Load> load = _startLoad();
    if (!load)
        co_return;
    const std::shared_ptr<PosRepository> &repository = load->repository;
    const quint64 sessionSerial = load->sessionSerial;
    const quint64 serial = load->serial;
    // Reads finish on their own; one that ends after the terminal closed finds nothing to fill.
    const QPointer<SessionKeeper> alive(this);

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
    if (!alive)
        co_return;

    --_runningRefreshes;
    if (sessionSerial != _sessionSerial) {
        // The session ended or changed while loading: its data must not reach the new one.
        _data.setBusy(_runningRefreshes > 0);
        co_return;
    }

    const std::exception_ptr failure = catalog.failure ? catalog.failure
                                       : orders.failure ? orders.failure
                                                        : tables.failure;
    if (isSuperseded(failure)) {
        // A newer refresh took over the reading; its data will be the one shown.
    } else if (failure) {
        // A newer refresh that already succeeded has the last word.
        if (serial > _appliedCatalogSerial)
            _data.setError(BackOfficeFailure::text(failure));
        qCWarning(lcState).noquote() << "Loading failed:" << BackOfficeFailure::text(failure);
        _noteExpiry(failure);
    } else {
        _loaded(serial, std::move(*catalog.value), std::move(*orders.value), std::move(*tables.value));
    }
    _data.setBusy(_runningRefreshes > 0);
}

void SessionKeeper::_loaded(quint64 serial, Catalog catalog, QList<OrderSummary> orders, QList<TableInfo> tables)
{
    qCDebug(lcState) << "Loaded" << catalog.products.size() << "products," << orders.size() << "orders,"
                     << tables.size() << "tables";
    if (serial > _appliedCatalogSerial) {
        _appliedCatalogSerial = serial;
        _data.setCatalog(std::move(catalog));
    }
    if (serial > _appliedTablesSerial) {
        _appliedTablesSerial = serial;
        _data.setTables(std::move(tables));
    }
    if (serial > _appliedOrdersSerial) {
        _appliedOrdersSerial = serial;
        _data.setOrders(std::move(orders));
    }
}

QCoro::Task<void> SessionKeeper::refreshOrders()
{
    const std::optional<Load> load = _startLoad();
    if (!load)
        co_return;
    const QPointer<SessionKeeper> alive(this);

    LoadResult<QList<OrderSummary>> orders = co_await settle(load->repository->loadOrders());
    if (!alive)
        co_return;
    if (load->sessionSerial != _sessionSerial || isSuperseded(orders.failure))
        co_return;
    if (orders.failure) {
        _data.setError(BackOfficeFailure::text(orders.failure));
        qCWarning(lcState).noquote() << "Loading the orders failed:" << _data.errorText();
        _noteExpiry(orders.failure);
    } else if (load->serial > _appliedOrdersSerial) {
        _appliedOrdersSerial = load->serial;
        _data.setOrders(std::move(*orders.value));
    }
}

QCoro::Task<void> SessionKeeper::setOrderStatus(OrderSummary order, OrderStatus status)
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 sessionSerial = _sessionSerial;
    const QPointer<SessionKeeper> alive(this);
    std::exception_ptr failure;
    try {
        co_await repository->updateOrderStatus(order, status);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive && sessionSerial == _sessionSerial)
        noteServerOutcome(failure);
    if (failure)
        std::rethrow_exception(failure);
    qCInfo(lcState).noquote() << "Order" << order.number << "is now" << valueName(status);
    if (alive)
        co_await refreshOrders();
}

void SessionKeeper::noteServerOutcome(const std::exception_ptr &failure)
{
    // The header's server dot follows every call to the back office, not only the loads: a
    // placement or status change that failed for the server's sake turns it red, the next success
    // green again.
    if (!failure) {
        _data.setError(std::nullopt);
        return;
    }
    if (BackOfficeFailure::isServerFault(failure))
        _data.setError(BackOfficeFailure::text(failure));
    _noteExpiry(failure);
}

void SessionKeeper::_noteExpiry(const std::exception_ptr &failure)
{
    if (_data.mode() != SessionMode::haldor || !BackOfficeFailure::isSessionExpiry(failure))
        return;
    if (!_sessionExpired)
        qCWarning(lcState) << "The back office says the session expired";
    _sessionExpired = true;
    Q_EMIT sessionExpiryReported();
}
