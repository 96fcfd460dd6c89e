/*
 * Carries out the terminal's reads and writes as coroutines over the ApiClient. An operation tries
 * the contract endpoint inside a try block, and its handler rethrows whatever isMissingEndpoint
 * does not recognise; code after the handler then takes the generic route or gives an empty
 * result. Contract answers are fetched as bytes, then opened and mapped on a worker thread, while
 * the generic catalogue is read page by page in the coroutine itself. Tickets from the two read
 * gates travel with the reads, and supersedeLoads makes them fail at their next check.
 */
#include "haldor_repository.h"

#include "api/api_exception.h"
#include "config/app_config.h"
#include "data/catalog_reader.h"
#include "logging/log_categories.h"

using namespace JsonRead;
using namespace JsonWrite;

namespace {

const QString catalogPath = QStringLiteral("api/services/app/Olvento/GetCatalog");
const QString departmentsPath = QStringLiteral("api/services/app/Departments/GetAll");
const QString itemsPath = QStringLiteral("api/services/app/Items/GetAll");
const QString ordersPath = QStringLiteral("api/services/app/Olvento/GetOrders");
const QString genericOrdersPath = QStringLiteral("api/services/app/Orders/GetAll");
const QString setStatusPath = QStringLiteral("api/services/app/Olvento/SetOrderStatus");
const QString cancelPath = QStringLiteral("api/services/app/Orders/Cancel");
const QString markDeliveredPath = QStringLiteral("api/services/app/Orders/MarkDelivered");
const QString floorPlanPath = QStringLiteral("api/services/app/Olvento/GetFloorPlan");
const QString createOrderPath = QStringLiteral("api/services/app/Olvento/CreateOrder");
const QString createGenericOrderPath = QStringLiteral("api/services/app/Orders/CreateOrderWithEntries");


// Queries are built outside the coroutines: GCC 12 mis-compiles QStringLiteral in a coroutine body.
ApiQuery departmentsQuery()
{
    // Departments are asked for in a single request, unlike the items, which are paged.
    return {{QStringLiteral("MaxResultCount"), 1000}};
}

ApiQuery itemsQuery(qint64 skip)
{
    // The skip counts items already received, not pages: after a full first page it is 500.
    return {{QStringLiteral("MaxResultCount"), HaldorRepository::itemPageSize},
            {QStringLiteral("SkipCount"), skip}};
}

ApiQuery ordersQuery(const ApiQuery &store)
{
    // An empty store query adds nothing, leaving just the limit.
    return ApiQuery{{QStringLiteral("MaxResultCount"), 100}} + store;
}

ApiQuery genericOrdersQuery()
{
    // The sort is needed for loadOrders to give the newest first, and with a limit of 100 it also
    // decides which orders are asked for.
    return {{QStringLiteral("MaxResultCount"), 100},
            {QStringLiteral("Sorting"), QStringLiteral("transactionTime desc")}};
}

// Background reads are built outside the coroutines, which keep only the task they await.
QCoro::Task<Catalog> readCatalogueInBackground(ApiAnswer answer, ReadGate::Ticket ticket)
{
    // The lambda owns the answer and the ticket, so both outlive the caller's variables for as
    // long as the worker needs them.
    return readInBackground([answer = std::move(answer), ticket = std::move(ticket)] {
        return HaldorRepository::readContractCatalogue(answer, ticket);
    });
}

// The answer's envelope opened and its JSON mapped by `map` on a worker thread; stops with
// ReadSuperseded once `ticket` is superseded.
template<typename Records>
QCoro::Task<Records> readMappedInBackground(ApiAnswer answer, ReadGate::Ticket ticket, Records (*map)(const Json &))
{
    return readInBackground([answer = std::move(answer), ticket = std::move(ticket), map] {
        // The first check spares the work for a read already given up; the second keeps a result
        // that came too late from being delivered. The mapping between them is not interrupted.
        ticket.check();
        Records records = map(ApiClient::handle(answer));
        ticket.check();
        return records;
    });
}

QCoro::Task<QList<OrderSummary>> readOrdersInBackground(ApiAnswer answer, ReadGate::Ticket ticket)
{
    return readMappedInBackground(std::move(answer), std::move(ticket), &HaldorMapping::ordersFromAnswer);
}

QCoro::Task<QList<TableInfo>> readTablesInBackground(ApiAnswer answer, ReadGate::Ticket ticket)
{
    return readMappedInBackground(std::move(answer), std::move(ticket), &HaldorMapping::tablesFromAnswer);
}

} // namespace

HaldorRepository::HaldorRepository(ApiClient &client)
    : _client(client)
{}

QString HaldorRepository::sourceLabel() const
{
    return _client.config().apiBaseUrl();
}

std::optional<QString> HaldorRepository::storeId() const
{
    // An id of blanks counts as none, and " 12 " is used as "12".
    const QString id = _client.config().storeId().trimmed();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

ApiQuery HaldorRepository::storeQuery() const
{
    if (const auto id = storeId())
        return {{QStringLiteral("StoreId"), *id}};
    return {};
}

bool HaldorRepository::isMissingEndpoint(const std::exception_ptr &error)
{
    try {
        // An exception_ptr can be examined only by throwing it again. Nothing escapes from here:
        // other exception types end in the last handler and give false, and the caller then
        // rethrows the original.
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        // The status is optional, and an absent one equals neither number, so a failure without a
        // status is not taken for a missing endpoint.
        const bool missing = e.statusCode() == 404 || e.statusCode() == 405;
        if (missing)
            qCDebug(lcData) << "Contract endpoint missing (status" << e.statusCode().value_or(0) << "), using the generic one";
        return missing;
    } catch (...) {
        return false;
    }
}

// Catalogue --------------------------------------------------------------------------------------

void HaldorRepository::supersedeLoads()
{
    // Both gates are needed: catalogue reads on the worker carry a catalogue ticket, while order
    // and table reads carry a session ticket.
    _catalogReads.supersedeAll();
    _sessionReads.supersedeAll();
}

QCoro::Task<Catalog> HaldorRepository::loadCatalog()
{
    // Superseded by the next catalogue read or by the end of the session, whichever comes first.
    ReadGate::Ticket ticket = _catalogReads.next();
    // Taken before the first await, so that a session ending during the request is noticed. The
    // session ticket is kept for the checks here, while the catalogue ticket moves on to the
    // worker.
    const ReadGate::Ticket session = _sessionReads.current();
    std::optional<Catalog> catalog;
    try {
        ApiAnswer answer = co_await _client.fetch(catalogPath, storeQuery());
        session.check();
        catalog = co_await readCatalogueInBackground(std::move(answer), std::move(ticket));
    } catch (...) {
        // C++ allows no co_await inside a handler, so this one only filters the failure; the empty
        // optional then starts the generic read below.
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    if (!catalog)
        catalog = co_await _catalogFromGenericEndpoints();
    // The generic route carries no ticket of its own, so this is where a session that ended during
    // its requests is noticed.
    session.check();
    co_return std::move(*catalog);
}

Catalog HaldorRepository::readContractCatalogue(const ApiAnswer &answer, const ReadGate::Ticket &ticket)
{
    ticket.check();
    // The callback lets the fast reader stop midway: the check throws ReadSuperseded straight
    // through it.
    if (std::optional<Catalog> catalog = CatalogReader::readContract(answer, [&ticket] { ticket.check(); })) {
        ticket.check();
        return std::move(*catalog);
    }
    // Not an answer the fast reader takes (an error, another charset, a wrong shape): the general
    // reader gives the same records or the exact error.
    ticket.check();
    const Json value = ApiClient::handle(answer);
    // Checked between opening and mapping, so that a superseded read does not go on to the next
    // step.
    ticket.check();
    Catalog catalog = HaldorMapping::catalogFromContract(value);
    ticket.check();
    return catalog;
}

QCoro::Task<Catalog> HaldorRepository::_catalogFromGenericEndpoints()
{
    // Departments come first because the items are placed by the categories built from them.
    const Json departments = co_await _client.get(departmentsPath, departmentsQuery());
    Catalog catalog;
    catalog.categories = HaldorMapping::categoriesFromDepartments(departments);
    const ItemCategories categories(catalog.categories);

    // One page after another: a server without "totalCount" is read for one page only, and no
    // server is read past itemLimit whatever total it claims.
    qint64 received = 0;
    while (true) {
        // With a total of 1200 and full pages counted as 500, the requests skip 0, 500 and 1000,
        // and the loop ends when 1200 is reached.
        const Json page = co_await _client.get(itemsPath, itemsQuery(received));
        const qsizetype count = HaldorMapping::addItemPage(page, categories, catalog.products);
        const qint64 expected = integer(page, "totalCount").value_or(count);
        // Without this stop, a server that claims more items than it delivers would be asked for
        // the same page again and again.
        if (count == 0)
            break;
        received += count;
        if (received >= expected || received >= itemLimit)
            break;
    }

    // Products with no category at all get one common category; a catalogue without products stays
    // without categories.
    if (catalog.categories.isEmpty() && !catalog.products.isEmpty())
        catalog.categories.append(HaldorMapping::allItemsCategory());
    co_return catalog;
}

// Orders -----------------------------------------------------------------------------------------

QCoro::Task<QList<OrderSummary>> HaldorRepository::loadOrders()
{
    const ReadGate::Ticket session = _sessionReads.current();
    std::optional<QList<OrderSummary>> orders;
    try {
        // The session ticket is passed on without being moved, because the generic read below may
        // need it too.
        orders = co_await readOrdersInBackground(co_await _client.fetch(ordersPath, ordersQuery(storeQuery())), session);
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    // Tests whether an answer was read, not whether it holds orders: an empty list from the
    // contract endpoint is a valid result and causes no second request.
    if (!orders)
        orders = co_await readOrdersInBackground(co_await _client.fetch(genericOrdersPath, genericOrdersQuery()),
                                                 session);
    co_return std::move(*orders);
}

QCoro::Task<void> HaldorRepository::updateOrderStatus(OrderSummary order, OrderStatus status)
{
    Json body = Json::object();
    body["id"] = utf8(order.id);
    body["status"] = utf8(valueName(status));
    try {
        co_await _client.post(setStatusPath, std::move(body));
        // Success ends here, so the code after the handler runs only when the contract endpoint is
        // missing.
        co_return;
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }

    // The generic endpoints tell the status by their path, so just cancelled and complete can be
    // set this way. Any other status throws before a second request is made.
    QString genericPath;
    if (status == OrderStatus::cancelled)
        genericPath = cancelPath;
    else if (status == OrderStatus::complete)
        genericPath = markDeliveredPath;
    else
        throw ApiException(statusNeedsContractMessage(status));
    // A new body is needed, as the first was moved into the failed request; it carries the id
    // alone.
    Json idOnly = Json::object();
    idOnly["id"] = utf8(order.id);
    co_await _client.post(genericPath, std::move(idOnly));
}

QString HaldorRepository::statusNeedsContractMessage(OrderStatus status)
{
    return QStringLiteral(
               "Changing the status to \"%1\" needs the OLVENTO backend endpoint (SetOrderStatus).")
        .arg(orderStatusLabel(status));
}

// Floor plan -------------------------------------------------------------------------------------

QCoro::Task<QList<TableInfo>> HaldorRepository::loadTables()
{
    // The current session ticket is used, not a new one, so an order read and a table read can run
    // side by side without superseding each other.
    const ReadGate::Ticket session = _sessionReads.current();
    try {
        co_return co_await readTablesInBackground(co_await _client.fetch(floorPlanPath, storeQuery()), session);
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    co_return QList<TableInfo>(); // no floor plan on this server: an empty plan, not an error
}

// Submission -------------------------------------------------------------------------------------

QCoro::Task<QString> HaldorRepository::submitOrder(OrderDraft draft)
{
    // The bodies are built before the draft is moved away in the next line; swapping the two would
    // build them from an emptied draft.
    OrderBodies bodies = orderBodies(draft, QDateTime::currentDateTimeUtc());
    co_return co_await sendOrder(std::move(draft), std::move(bodies));
}

OrderBodies HaldorRepository::orderBodies(const OrderDraft &draft, const QDateTime &takenAt) const
{
    // Both forms are made up front, since which one the server accepts is known only on sending.
    // The store id is fixed here too, so a later change of the settings does not alter an order
    // already recorded.
    return {contractOrder(draft, storeId()), genericOrder(draft, utcTimestamp(takenAt))};
}

QCoro::Task<QString> HaldorRepository::sendOrder(OrderDraft draft, OrderBodies bodies)
{
    // Both forms are in the bodies; the draft is not needed. (Coroutine parameters are all named:
    // GCC 12 mishandles unnamed ones.)
    Q_UNUSED(draft);
    std::optional<Json> answer;
    try {
        answer = co_await _client.post(createOrderPath, bodies.primary);
    } catch (...) {
        // Only a missing endpoint leads to the fallback. After a lost connection or a server error
        // the order may already have been recorded, and posting it to the second endpoint could
        // enter it twice.
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    // The optional is set by any answer, even a JSON null, so an accepted order is not posted
    // again because its answer holds little.
    if (answer)
        co_return HaldorMapping::createdNumber(*answer);
    const Json created = co_await _client.post(createGenericOrderPath, bodies.fallback);
    co_return HaldorMapping::genericCreatedNumber(created);
}

// The mappings under the repository's own names -------------------------------------------------

Catalog HaldorRepository::catalogFromContract(const Json &answer)
{
    // The namespace has to be written out here and in the forwarders below: the bare name would
    // find this class's own static function, which would then call itself without end.
    return HaldorMapping::catalogFromContract(answer);
}

QList<Category> HaldorRepository::categoriesFromDepartments(const Json &answer)
{
    return HaldorMapping::categoriesFromDepartments(answer);
}

qsizetype HaldorRepository::addItemPage(const Json &page, const ItemCategories &categories, QList<Product> &products)
{
    return HaldorMapping::addItemPage(page, categories, products);
}

OrderSummary HaldorRepository::orderFromJson(const Json &element)
{
    return HaldorMapping::orderFromJson(element);
}

QList<TableInfo> HaldorRepository::tablesFromAnswer(const Json &answer)
{
    return HaldorMapping::tablesFromAnswer(answer);
}

TableInfo HaldorRepository::tableFromJson(const Json &element)
{
    return HaldorMapping::tableFromJson(element);
}

ServiceType HaldorRepository::serviceFromType(const Json *value)
{
    return HaldorMapping::serviceFromType(value);
}

OrderStatus HaldorRepository::statusFrom(const Json &order)
{
    return HaldorMapping::statusFrom(order);
}

std::optional<QDateTime> HaldorRepository::parseTime(const QString &text)
{
    return HaldorMapping::parseTime(text);
}

QString HaldorRepository::utcTimestamp(const QDateTime &moment)
{
    return HaldorOrderBodies::utcTimestamp(moment);
}

Json HaldorRepository::contractOrder(const OrderDraft &draft, const std::optional<QString> &storeId)
{
    return HaldorOrderBodies::contractOrder(draft, storeId);
}

Json HaldorRepository::genericOrder(const OrderDraft &draft, const QString &timestamp)
{
    return HaldorOrderBodies::genericOrder(draft, timestamp);
}

QString HaldorRepository::serviceKey(ServiceType service)
{
    return HaldorOrderBodies::serviceKey(service);
}
