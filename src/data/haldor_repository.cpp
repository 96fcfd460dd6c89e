#include "haldor_repository.h"

#include "api/api_exception.h"
#include "api/json_readers.h"
#include "config/app_config.h"
#include "data/catalog_reader.h"
#include "domain/money.h"
#include "logging/log_categories.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <limits>

using namespace JsonRead;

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

const QString middleDot = QStringLiteral(" \u00B7 ");

// Queries are built outside the coroutines: GCC 12 mis-compiles QStringLiteral in a coroutine body.
ApiQuery departmentsQuery()
{
    return {{QStringLiteral("MaxResultCount"), 1000}};
}

ApiQuery itemsQuery(qint64 skip)
{
    return {{QStringLiteral("MaxResultCount"), HaldorRepository::itemPageSize},
            {QStringLiteral("SkipCount"), skip}};
}

ApiQuery ordersQuery(const ApiQuery &store)
{
    return ApiQuery{{QStringLiteral("MaxResultCount"), 100}} + store;
}

Category allItemsCategory()
{
    return {QStringLiteral("all"), QStringLiteral("All items"), 0};
}

ApiQuery genericOrdersQuery()
{
    return {{QStringLiteral("MaxResultCount"), 100},
            {QStringLiteral("Sorting"), QStringLiteral("transactionTime desc")}};
}

int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> toInt(std::optional<qint64> value)
{
    return value ? std::optional<int>(toInt(*value)) : std::nullopt;
}

QString each(const char *key)
{
    return QStringLiteral("each of \"%1\"").arg(QLatin1String(key));
}

// A value that is there and not null.
const Json *present(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// True when `key` holds exactly the JSON string `expected`; only a string has that text form.
bool isText(const Json &object, std::string_view key, std::string_view expected)
{
    const Json *value = find(object, key);
    return value && value->is_string() && value->get_ref<const std::string &>() == expected;
}

bool isTrue(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

bool isFalse(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && value->is_boolean() && !value->get<bool>();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(utf8(text));
    return list;
}

std::optional<ServiceType> serviceFromKey(const std::string &key)
{
    if (key == "delivery")
        return ServiceType::delivery;
    if (key == "collection")
        return ServiceType::collection;
    if (key == "dinein")
        return ServiceType::dineIn;
    if (key == "takeaway")
        return ServiceType::takeaway;
    return std::nullopt;
}

ProductSize sizeFromJson(const Json &json)
{
    requireObject(json, each("sizes"));
    return {text(json, "id"), text(json, "name"), number(json, "price")};
}

Addon addonFromJson(const Json &json)
{
    requireObject(json, each("addons"));
    Addon addon;
    addon.id = text(json, "id");
    addon.name = text(json, "name");
    addon.price = number(json, "price");
    if (const Json *prices = object(json, "pricesBySize"))
        for (const auto &[sizeId, price] : prices->items())
            addon.pricesBySize.insert(QString::fromStdString(sizeId), number(price));
    if (isText(json, "kind", "meat"))
        addon.kind = AddonKind::meat;
    else if (isText(json, "kind", "vegetable"))
        addon.kind = AddonKind::vegetable;
    else if (isText(json, "kind", "seafood"))
        addon.kind = AddonKind::seafood;
    return addon;
}

AddonGroup groupFromJson(const Json &json)
{
    requireObject(json, each("addonGroups"));
    AddonGroup group;
    group.id = text(json, "id");
    group.name = text(json, "name");
    group.mode = isText(json, "mode", "single")     ? AddonMode::single
                 : isText(json, "mode", "multiple") ? AddonMode::multiple
                                                    : AddonMode::custom;
    group.required = isTrue(json, "required");
    group.maxSelect = toInt(integer(json, "maxSelect"));
    group.freeCount = toInt(integer(json, "freeCount", 0));
    group.maxChanges = toInt(integer(json, "maxChanges"));
    for (const Json &id : list(json, "defaults")) {
        const QString addonId = textOf(id);
        if (!group.defaults.contains(addonId))
            group.defaults.append(addonId);
    }
    const Json &addons = list(json, "addons");
    group.addons.reserve(qsizetype(addons.size()));
    for (const Json &addon : addons)
        group.addons.append(addonFromJson(addon));
    return group;
}

Product productFromContract(const Json &json)
{
    requireObject(json, each("products"));
    Product product;
    product.id = text(json, "id");
    product.name = text(json, "name");
    product.categoryId = text(json, "categoryId");
    product.price = number(json, "price");
    if (const Json *prices = object(json, "servicePrices")) {
        for (const auto &[key, price] : prices->items()) {
            const auto service = serviceFromKey(key);
            if (service && !price.is_null())
                product.servicePrices.insert(*service, number(price));
        }
    }
    const Json &sizes = list(json, "sizes");
    product.sizes.reserve(qsizetype(sizes.size()));
    for (const Json &size : sizes)
        product.sizes.append(sizeFromJson(size));
    const Json &groups = list(json, "addonGroups");
    product.groups.reserve(qsizetype(groups.size()));
    for (const Json &group : groups)
        product.groups.append(groupFromJson(group));
    list(json, "allergens"); // shown nowhere yet, but a malformed answer is still refused
    return product;
}

OrderLineSummary lineFromJson(const Json &json)
{
    requireObject(json, each("lines"));
    OrderLineSummary line;
    line.qty = number(json, "qty");
    line.name = text(json, "name", QString());
    line.changes = text(json, "changes", QString());
    line.total = number(json, "total");
    return line;
}

// Background reads are built outside the coroutines, which keep only the task they await.
QCoro::Task<Catalog> readCatalogueInBackground(ApiAnswer answer, ReadGate::Ticket ticket)
{
    return readInBackground([answer = std::move(answer), ticket = std::move(ticket)] {
        return HaldorRepository::readContractCatalogue(answer, ticket);
    });
}

QCoro::Task<QList<OrderSummary>> readOrdersInBackground(ApiAnswer answer, ReadGate::Ticket ticket)
{
    return readInBackground([answer = std::move(answer), ticket = std::move(ticket)] {
        ticket.check();
        const Json value = ApiClient::handle(answer);
        QList<OrderSummary> orders;
        for (const Json &element : list(value, "items"))
            orders.append(HaldorRepository::orderFromJson(element));
        ticket.check();
        return orders;
    });
}

QCoro::Task<QList<TableInfo>> readTablesInBackground(ApiAnswer answer, ReadGate::Ticket ticket)
{
    return readInBackground([answer = std::move(answer), ticket = std::move(ticket)] {
        ticket.check();
        QList<TableInfo> tables = HaldorRepository::tablesFromAnswer(ApiClient::handle(answer));
        ticket.check();
        return tables;
    });
}

// The value under `key`, else under `other`, when either is there and not null.
const Json *either(const Json &object, std::string_view key, std::string_view other)
{
    const Json *value = present(object, key);
    return value ? value : present(object, other);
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
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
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
    _catalogReads.supersedeAll();
    _sessionReads.supersedeAll();
}

QCoro::Task<Catalog> HaldorRepository::loadCatalog()
{
    // Superseded by the next catalogue read or by the end of the session, whichever comes first.
    ReadGate::Ticket ticket = _catalogReads.next();
    const ReadGate::Ticket session = _sessionReads.current();
    std::optional<Catalog> catalog;
    try {
        ApiAnswer answer = co_await _client.fetch(catalogPath, storeQuery());
        session.check();
        catalog = co_await readCatalogueInBackground(std::move(answer), std::move(ticket));
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    if (!catalog)
        catalog = co_await _catalogFromGenericEndpoints();
    session.check();
    co_return std::move(*catalog);
}

Catalog HaldorRepository::readContractCatalogue(const ApiAnswer &answer, const ReadGate::Ticket &ticket)
{
    ticket.check();
    if (std::optional<Catalog> catalog = CatalogReader::readContract(answer, [&ticket] { ticket.check(); })) {
        ticket.check();
        return std::move(*catalog);
    }
    // Not an answer the fast reader takes (an error, another charset, a wrong shape): the general
    // reader gives the same records or the exact error.
    ticket.check();
    const Json value = ApiClient::handle(answer);
    ticket.check();
    Catalog catalog = catalogFromContract(value);
    ticket.check();
    return catalog;
}

Catalog HaldorRepository::catalogFromContract(const Json &answer)
{
    requireObject(answer, QStringLiteral("the catalogue"));
    Catalog catalog;
    for (const Json &json : list(answer, "categories")) {
        requireObject(json, each("categories"));
        catalog.categories.append({text(json, "id"), text(json, "name"), toInt(integer(json, "order", 0))});
    }
    const Json &products = list(answer, "products");
    catalog.products.reserve(qsizetype(products.size()));
    for (const Json &json : products)
        catalog.products.append(productFromContract(json));
    list(answer, "menus"); // one menu is all the terminal shows; the key must still be a list
    return catalog;
}

QList<Category> HaldorRepository::categoriesFromDepartments(const Json &answer)
{
    QList<Category> categories;
    for (const Json &element : list(answer, "items")) {
        const Json *inner = find(element, "department");
        const Json &department = inner && inner->is_object() ? *inner : element;
        requireObject(department, each("items"));
        if (isFalse(department, "active"))
            continue;
        categories.append({text(department, "id"), text(department, "name", QString()),
                           toInt(integer(department, "order", 0))});
    }
    std::stable_sort(categories.begin(), categories.end(),
                     [](const Category &a, const Category &b) { return a.order < b.order; });
    return categories;
}

HaldorRepository::ItemCategories::ItemCategories(const QList<Category> &categories)
    : fallbackId(categories.isEmpty() ? QStringLiteral("all") : categories.first().id)
{
    for (const Category &category : categories)
        idByName.insert(category.name, category.id);
}

qsizetype HaldorRepository::addItemPage(const Json &page, const ItemCategories &categories,
                                        QList<Product> &products)
{
    const Json &elements = list(page, "items");
    for (const Json &element : elements) {
        const Json *inner = find(element, "item");
        const Json &item = inner && inner->is_object() ? *inner : element;
        requireObject(item, each("items"));
        if (isFalse(item, "active"))
            continue;

        Product product;
        product.id = text(item, "id");
        if (const Json *name = either(item, "description", "itemLookupCode"))
            product.name = textOf(*name);
        product.categoryId =
            categories.idByName.value(text(element, "departmentName", QString()), categories.fallbackId);
        product.price = number(item, "price");
        static const std::pair<const char *, ServiceType> servicePriceKeys[] = {
            {"deliveryPrice", ServiceType::delivery},
            {"collectionPrice", ServiceType::collection},
            {"dineInPrice", ServiceType::dineIn},
            {"takeawayPrice", ServiceType::takeaway},
        };
        for (const auto &[key, service] : servicePriceKeys)
            if (const Json *price = present(item, key))
                product.servicePrices.insert(service, number(*price));
        products.append(std::move(product));
    }
    return qsizetype(elements.size());
}

QCoro::Task<Catalog> HaldorRepository::_catalogFromGenericEndpoints()
{
    const Json departments = co_await _client.get(departmentsPath, departmentsQuery());
    Catalog catalog;
    catalog.categories = categoriesFromDepartments(departments);
    const ItemCategories categories(catalog.categories);

    // One page after another: a server without "totalCount" is read for one page only, and no
    // server is read past itemLimit whatever total it claims.
    qint64 received = 0;
    while (true) {
        const Json page = co_await _client.get(itemsPath, itemsQuery(received));
        const qsizetype count = addItemPage(page, categories, catalog.products);
        const qint64 expected = integer(page, "totalCount").value_or(count);
        if (count == 0)
            break;
        received += count;
        if (received >= expected || received >= itemLimit)
            break;
    }

    if (catalog.categories.isEmpty() && !catalog.products.isEmpty())
        catalog.categories.append(allItemsCategory());
    co_return catalog;
}

// Orders -----------------------------------------------------------------------------------------

QCoro::Task<QList<OrderSummary>> HaldorRepository::loadOrders()
{
    const ReadGate::Ticket session = _sessionReads.current();
    std::optional<QList<OrderSummary>> orders;
    try {
        orders = co_await readOrdersInBackground(co_await _client.fetch(ordersPath, ordersQuery(storeQuery())), session);
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    if (!orders)
        orders = co_await readOrdersInBackground(co_await _client.fetch(genericOrdersPath, genericOrdersQuery()),
                                                 session);
    co_return std::move(*orders);
}

OrderSummary HaldorRepository::orderFromJson(const Json &element)
{
    const Json *inner = find(element, "order");
    const Json &record = inner && inner->is_object() ? *inner : element;
    requireObject(record, each("items"));

    OrderSummary order;
    order.id = text(record, "id");
    if (const Json *number = either(record, "receiptNumber", "number"))
        order.number = textOf(*number);
    order.source = text(record, "source", QStringLiteral("Local"));
    order.service = serviceFromType(either(record, "type", "service"));
    if (const Json *name = present(record, "contactName"))
        order.customerName = textOf(*name);
    else
        order.customerName = text(element, "customerName", QString());
    order.phone = text(record, "contactPhone", QString());
    order.total = number(record, "total");
    order.status = statusFrom(record);
    order.paymentMethod = text(record, "paymentMethodTitle", QString());
    const Json *time = either(record, "transactionTime", "creationTime");
    order.time = (time ? parseTime(textOf(*time)) : std::nullopt).value_or(QDateTime::currentDateTime());
    order.note = text(record, "comment", QString());
    for (const Json &line : list(record, "lines"))
        order.lines.append(lineFromJson(line));
    return order;
}

ServiceType HaldorRepository::serviceFromType(const Json *value)
{
    const QString code = (value ? textOf(*value) : QStringLiteral("null")).toLower();
    if (code == QLatin1String("1") || code == QLatin1String("delivery"))
        return ServiceType::delivery;
    if (code == QLatin1String("2") || code == QLatin1String("collection"))
        return ServiceType::collection;
    if (code == QLatin1String("3") || code == QLatin1String("dinein"))
        return ServiceType::dineIn;
    return ServiceType::takeaway;
}

OrderStatus HaldorRepository::statusFrom(const Json &order)
{
    if (isTrue(order, "inactive"))
        return OrderStatus::cancelled;
    if (isTrue(order, "closed"))
        return OrderStatus::complete;
    const Json *name = either(order, "statusName", "status");
    const QString text = name ? textOf(*name) : QString();
    for (const OrderStatus status : allOrderStatuses())
        if (text.compare(valueName(status), Qt::CaseInsensitive) == 0)
            return status;
    return OrderStatus::accepted;
}

std::optional<QDateTime> HaldorRepository::parseTime(const QString &text)
{
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-?(\\d\\d)-?(\\d\\d)"                                  // date
                       "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?)?" // time, fraction
                       "\\s*(?:(Z)|([+-])(\\d\\d)(?::?(\\d\\d))?)?$"),                  // zone
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;

    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QString fraction = m.captured(7);
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    QDateTime moment;
    if (!m.captured(8).isEmpty()) {
        moment = QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    } else if (!m.captured(9).isEmpty()) {
        const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        const int offset = sign * (m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60);
        // No zone is further than 14 hours from UTC, and no offset has more than 59 minutes: such
        // a time does not parse, rather than placing the order days away or giving it no time.
        if (m.captured(11).toInt() > 59 || offset < -14 * 3600 || offset > 14 * 3600)
            return std::nullopt;
        moment = QDateTime(date, time, QTimeZone(offset)).toLocalTime();
    } else {
        moment = QDateTime(date, time, Qt::LocalTime);
    }
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

QCoro::Task<void> HaldorRepository::updateOrderStatus(OrderSummary order, OrderStatus status)
{
    Json body = Json::object();
    body["id"] = utf8(order.id);
    body["status"] = utf8(valueName(status));
    try {
        co_await _client.post(setStatusPath, std::move(body));
        co_return;
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }

    QString genericPath;
    if (status == OrderStatus::cancelled)
        genericPath = cancelPath;
    else if (status == OrderStatus::complete)
        genericPath = markDeliveredPath;
    else
        throw ApiException(statusNeedsContractMessage(status));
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
    const ReadGate::Ticket session = _sessionReads.current();
    try {
        co_return co_await readTablesInBackground(co_await _client.fetch(floorPlanPath, storeQuery()), session);
    } catch (...) {
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    co_return QList<TableInfo>(); // no floor plan on this server: an empty plan, not an error
}

QList<TableInfo> HaldorRepository::tablesFromAnswer(const Json &answer)
{
    QList<TableInfo> tables;
    const Json *plan = answer.is_object() ? find(answer, "tables") : &answer;
    if (!plan || plan->is_null())
        return tables;
    if (!plan->is_array())
        wrongShape(QStringLiteral("the floor plan"), QStringLiteral("a list"), *plan);
    for (const Json &element : *plan)
        tables.append(tableFromJson(element));
    return tables;
}

TableInfo HaldorRepository::tableFromJson(const Json &element)
{
    requireObject(element, each("tables"));
    TableInfo table;
    table.id = text(element, "id");
    table.name = text(element, "name");
    table.seats = toInt(integer(element, "seats", 2));
    table.state = isText(element, "state", "busy")       ? TableState::busy
                  : isText(element, "state", "reserved") ? TableState::reserved
                                                         : TableState::free;
    table.x = number(element, "x");
    table.y = number(element, "y");
    table.shape = isText(element, "shape", "round")   ? TableShape::round
                  : isText(element, "shape", "long")  ? TableShape::long_
                  : isText(element, "shape", "stool") ? TableShape::stool
                                                      : TableShape::square;
    table.floor = text(element, "floor", QStringLiteral("Ground Floor"));
    table.openTotal = number(element, "openTotal");
    return table;
}

// Submission -------------------------------------------------------------------------------------

QCoro::Task<QString> HaldorRepository::submitOrder(OrderDraft draft)
{
    OrderBodies bodies = orderBodies(draft, QDateTime::currentDateTimeUtc());
    co_return co_await sendOrder(std::move(draft), std::move(bodies));
}

OrderBodies HaldorRepository::orderBodies(const OrderDraft &draft, const QDateTime &takenAt) const
{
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
        if (!isMissingEndpoint(std::current_exception()))
            throw;
    }
    if (answer) {
        if (!answer->is_object())
            co_return answer->is_null() ? QString() : textOf(*answer);
        const Json *number = either(*answer, "number", "receiptNumber");
        co_return number ? textOf(*number) : QString();
    }

    const Json created = co_await _client.post(createGenericOrderPath, bodies.fallback);
    // The order is stored by now: whatever shape the answer has, the submission has succeeded and
    // at worst no number is shown.
    if (!created.is_object())
        co_return QString();
    const Json *inner = find(created, "order");
    const Json &record = inner && inner->is_object() ? *inner : created;
    const Json *number = either(record, "receiptNumber", "id");
    co_return number ? textOf(*number) : QString();
}

QString HaldorRepository::utcTimestamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString HaldorRepository::serviceKey(ServiceType service)
{
    switch (service) {
    case ServiceType::delivery:
        return QStringLiteral("delivery");
    case ServiceType::collection:
        return QStringLiteral("collection");
    case ServiceType::dineIn:
        return QStringLiteral("dinein");
    case ServiceType::takeaway:
        break;
    }
    return QStringLiteral("takeaway");
}

Json HaldorRepository::contractOrder(const OrderDraft &draft, const std::optional<QString> &storeId)
{
    Json order = Json::object();
    if (storeId)
        order["storeId"] = utf8(*storeId);
    order["service"] = utf8(serviceKey(draft.service));
    order["tableName"] = draft.tableName ? Json(utf8(*draft.tableName)) : Json();
    Json customer = Json::object();
    customer["name"] = utf8(draft.customerName);
    customer["phone"] = utf8(draft.phone);
    customer["address"] = utf8(draft.address);
    order["customer"] = std::move(customer);
    order["note"] = utf8(draft.note);
    order["paymentMethod"] = utf8(draft.paymentMethod);
    order["paid"] = draft.paid;
    // Amounts to the penny: the draft's subtotal is a sum of doubles, and the server keeps what it
    // is sent.
    order["subtotal"] = Money::written(draft.subtotal);
    order["discount"] = Money::written(draft.discount);
    order["extraCharge"] = Money::written(draft.extraCharge);
    order["tips"] = Money::written(draft.tips);
    order["total"] = Money::written(draft.total);
    Json lines = Json::array();
    for (const OrderDraftLine &line : draft.lines) {
        Json json = Json::object();
        json["productId"] = utf8(line.productId);
        json["sizeId"] = line.sizeId ? Json(utf8(*line.sizeId)) : Json();
        json["qty"] = line.qty;
        json["unitPrice"] = Money::written(line.unitPrice);
        json["added"] = textList(line.added);
        json["removed"] = textList(line.removed);
        json["note"] = utf8(line.note);
        lines.push_back(std::move(json));
    }
    order["lines"] = std::move(lines);
    return order;
}

Json HaldorRepository::genericOrder(const OrderDraft &draft, const QString &timestamp)
{
    QStringList comment;
    if (draft.tableName)
        comment.append(QStringLiteral("Table ") + *draft.tableName);
    if (!draft.address.isEmpty())
        comment.append(draft.address);
    if (!draft.note.isEmpty())
        comment.append(draft.note);

    Json order = Json::object();
    order["contactName"] = utf8(draft.customerName);
    order["contactPhone"] = utf8(draft.phone);
    order["paymentMethodTitle"] = draft.paid ? utf8(draft.paymentMethod) : std::string("Unpaid");
    order["type"] = int(draft.service) + 1;
    order["comment"] = utf8(comment.join(middleDot));
    order["total"] = Money::written(draft.total);
    order["discount"] = Money::written(draft.discount);
    order["shippingCharge"] = Money::written(draft.extraCharge);
    order["transactionTime"] = utf8(timestamp);
    order["expirationOrDueDate"] = utf8(timestamp);
    order["status"] = 0;
    order["closed"] = false;

    Json entries = Json::array();
    int row = 0;
    for (const OrderDraftLine &line : draft.lines) {
        Json entry = Json::object();
        entry["rowNo"] = ++row;
        entry["itemId"] = utf8(line.productId);
        entry["description"] = utf8(line.size.isEmpty() ? line.name : line.name + middleDot + line.size);
        entry["comment"] = utf8(line.modifierText());
        entry["quantity"] = line.qty;
        entry["price"] = Money::written(line.unitPrice);
        entry["fullPrice"] = Money::written(line.unitPrice);
        entries.push_back(std::move(entry));
    }

    Json body = Json::object();
    body["order"] = std::move(order);
    body["entries"] = std::move(entries);
    return body;
}
