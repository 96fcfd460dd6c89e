/*
 * Turns parsed JSON into domain records for two styles of answer. A contract catalogue is read in
 * one pass, from products down to their sizes, groups and add-ons. A generic catalogue takes
 * steps: categoriesFromDepartments gives the categories, ItemCategories indexes them by name, and
 * addItemPage uses that index to append a page's products to the caller's list. Orders,
 * departments and items may come bare or wrapped in an outer object, and the readers accept both.
 * No state is kept between calls.
 */
#include "haldor_mapping.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <limits>

using namespace JsonRead;

namespace {

// Clamps instead of letting the cast wrap: 3000000000 becomes 2147483647, not a negative number.
int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Keeps "no value" apart from zero, so a limit that was not given stays absent.
std::optional<int> toInt(std::optional<qint64> value)
{
    return value ? std::optional<int>(toInt(*value)) : std::nullopt;
}

// The label given to requireObject to say which list a bad element came from.
QString each(const char *key)
{
    return QStringLiteral("each of \"%1\"").arg(QLatin1String(key));
}

// The match is exact and case-sensitive. An unknown key gives no service, which lets
// productFromContract pass over it instead of refusing the whole catalogue.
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
    // Keyed by size id. Without a "pricesBySize" object the map stays empty and the add-on has
    // just its plain price.
    if (const Json *prices = object(json, "pricesBySize"))
        for (const auto &[sizeId, price] : prices->items())
            addon.pricesBySize.insert(QString::fromStdString(sizeId), number(price));
    // Any other kind leaves the field at the value a new Addon starts with.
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
    // A mode that is neither "single" nor "multiple" is taken as custom, not refused.
    group.mode = isText(json, "mode", "single")     ? AddonMode::single
                 : isText(json, "mode", "multiple") ? AddonMode::multiple
                                                    : AddonMode::custom;
    group.required = isTrue(json, "required");
    // maxSelect and maxChanges may stay without a value, whereas freeCount falls back to 0.
    group.maxSelect = toInt(integer(json, "maxSelect"));
    group.freeCount = toInt(integer(json, "freeCount", 0));
    group.maxChanges = toInt(integer(json, "maxChanges"));
    // Repeated ids are dropped and the first occurrence keeps its place: a, b, a becomes a, b.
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
            // A null price adds no entry, so the map does not show a service price that was never
            // set.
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

} // namespace

namespace HaldorMapping {

// Categories stay in the order the answer lists them; unlike categoriesFromDepartments, nothing is
// sorted by the "order" field here.
Catalog catalogFromContract(const Json &answer)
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

QList<Category> categoriesFromDepartments(const Json &answer)
{
    QList<Category> categories;
    for (const Json &element : list(answer, "items")) {
        // The fields sit either under "department" or in the element itself. The check that
        // follows applies to whichever was picked.
        const Json *inner = find(element, "department");
        const Json &department = inner && inner->is_object() ? *inner : element;
        requireObject(department, each("items"));
        // Skipped before the other fields are read, so an inactive department cannot fail on them.
        if (isFalse(department, "active"))
            continue;
        categories.append({text(department, "id"), text(department, "name", QString()),
                           toInt(integer(department, "order", 0))});
    }
    // The sort is stable, so departments with equal order keep the answer's sequence. One without
    // an order counts as 0 and comes before the positive ones.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const Category &a, const Category &b) { return a.order < b.order; });
    return categories;
}

// The fallback is the first category of the list as passed, so the list's order matters. With no
// categories it is "all", the same id allItemsCategory uses; the two must stay equal or such items
// would belong to no category.
ItemCategories::ItemCategories(const QList<Category> &categories)
    : fallbackId(categories.isEmpty() ? QStringLiteral("all") : categories.first().id)
{
    for (const Category &category : categories)
        idByName.insert(category.name, category.id);
}

qsizetype addItemPage(const Json &page, const ItemCategories &categories,
                                        QList<Product> &products)
{
    const Json &elements = list(page, "items");
    for (const Json &element : elements) {
        const Json *inner = find(element, "item");
        // As with departments, the item may be wrapped under "item" or be the element itself.
        const Json &item = inner && inner->is_object() ? *inner : element;
        requireObject(item, each("items"));
        if (isFalse(item, "active"))
            continue;

        Product product;
        product.id = text(item, "id");
        // The description is preferred as the name and the lookup code stands in for it. With
        // neither, the name is left as a new Product has it.
        if (const Json *name = either(item, "description", "itemLookupCode"))
            product.name = textOf(*name);
        // The department name is read from the outer element, not from the inner item. A name
        // missing from the index leads to the fallback category.
        product.categoryId =
            categories.idByName.value(text(element, "departmentName", QString()), categories.fallbackId);
        product.price = number(item, "price");
        static const std::pair<const char *, ServiceType> servicePriceKeys[] = {
            {"deliveryPrice", ServiceType::delivery},
            {"collectionPrice", ServiceType::collection},
            {"dineInPrice", ServiceType::dineIn},
            {"takeawayPrice", ServiceType::takeaway},
        };
        // A service gets an entry when its key is present, so a missing price is not stored as
        // zero.
        for (const auto &[key, service] : servicePriceKeys)
            if (const Json *price = present(item, key))
                product.servicePrices.insert(service, number(*price));
        products.append(std::move(product));
    }
    // Counts elements, not appended products: a page of 50 with 3 inactive items gives 50 and adds
    // 47.
    return qsizetype(elements.size());
}

Category allItemsCategory()
{
    return {QStringLiteral("all"), QStringLiteral("All items"), 0};
}

// An element of the wrong shape throws out of the loop, so the caller gets the complete list or
// none of it.
QList<OrderSummary> ordersFromAnswer(const Json &answer)
{
    QList<OrderSummary> orders;
    for (const Json &element : list(answer, "items"))
        orders.append(orderFromJson(element));
    return orders;
}


OrderSummary orderFromJson(const Json &element)
{
    const Json *inner = find(element, "order");
    const Json &record = inner && inner->is_object() ? *inner : element;
    requireObject(record, each("items"));

    OrderSummary order;
    order.id = text(record, "id");
    // The receipt number comes before the plain number; createdNumber prefers them the other way
    // round.
    if (const Json *number = either(record, "receiptNumber", "number"))
        order.number = textOf(*number);
    order.source = text(record, "source", QStringLiteral("Local"));
    order.service = serviceFromType(either(record, "type", "service"));
    // The contact name on the order itself wins. Otherwise the name is looked for on the outer
    // element, which is the wrapper when the order is nested.
    if (const Json *name = present(record, "contactName"))
        order.customerName = textOf(*name);
    else
        order.customerName = text(element, "customerName", QString());
    order.phone = text(record, "contactPhone", QString());
    order.total = number(record, "total");
    order.status = statusFrom(record);
    order.paymentMethod = text(record, "paymentMethodTitle", QString());
    const Json *time = either(record, "transactionTime", "creationTime");
    // A time that is missing or does not parse becomes the present moment, so the order still
    // carries a usable time.
    order.time = (time ? parseTime(textOf(*time)) : std::nullopt).value_or(QDateTime::currentDateTime());
    order.note = text(record, "comment", QString());
    for (const Json &line : list(record, "lines"))
        order.lines.append(lineFromJson(line));
    return order;
}

ServiceType serviceFromType(const Json *value)
{
    // Numeric codes and names are compared as lower-case text, so "DineIn" and "3" both mean
    // dine-in. A missing value becomes "null", which matches no case and ends as takeaway.
    const QString code = (value ? textOf(*value) : QStringLiteral("null")).toLower();
    if (code == QLatin1String("1") || code == QLatin1String("delivery"))
        return ServiceType::delivery;
    if (code == QLatin1String("2") || code == QLatin1String("collection"))
        return ServiceType::collection;
    if (code == QLatin1String("3") || code == QLatin1String("dinein"))
        return ServiceType::dineIn;
    return ServiceType::takeaway;
}

OrderStatus statusFrom(const Json &order)
{
    // The flags outrank the status text, and their order matters: an order both inactive and
    // closed is cancelled, not complete.
    if (isTrue(order, "inactive"))
        return OrderStatus::cancelled;
    if (isTrue(order, "closed"))
        return OrderStatus::complete;
    const Json *name = either(order, "statusName", "status");
    const QString text = name ? textOf(*name) : QString();
    // Compared without regard to case against the name of each known status; a text that matches
    // none gives accepted.
    for (const OrderStatus status : allOrderStatuses())
        if (text.compare(valueName(status), Qt::CaseInsensitive) == 0)
            return status;
    return OrderStatus::accepted;
}

std::optional<QDateTime> parseTime(const QString &text)
{
    // Separators are optional, so "20240305T1407" and "2024-03-05 14:07" read alike. Groups 1 to 3
    // hold the date, 4 to 7 the time and fraction, 8 the Z, and 9 to 11 the sign, hours and
    // minutes of an offset. The code below relies on this numbering.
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
    // Padded or cut to three digits to give milliseconds: "5" becomes 500, "05" becomes 50 and
    // "123456" becomes 123.
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    // Parts that were not captured convert to 0, so a date alone means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    // The pattern checks digits, not ranges; this is what refuses 30 February or hour 24.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    QDateTime moment;
    if (!m.captured(8).isEmpty()) {
        moment = QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    } else if (!m.captured(9).isEmpty()) {
        const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        // The sign covers hours and minutes together: -03:30 gives -12600 seconds.
        const int offset = sign * (m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60);
        // No zone is further than 14 hours from UTC, and no offset has more than 59 minutes: such
        // a time does not parse, rather than placing the order days away or giving it no time.
        if (m.captured(11).toInt() > 59 || offset < -14 * 3600 || offset > 14 * 3600)
            return std::nullopt;
        moment = QDateTime(date, time, QTimeZone(offset)).toLocalTime();
    } else {
        // Without a zone the time is taken as already local and is not shifted.
        moment = QDateTime(date, time, Qt::LocalTime);
    }
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

QList<TableInfo> tablesFromAnswer(const Json &answer)
{
    QList<TableInfo> tables;
    // An object is searched for "tables"; any other answer is taken as the plan itself. A missing
    // or null plan gives an empty list, while another non-list value is reported as a wrong shape.
    const Json *plan = answer.is_object() ? find(answer, "tables") : &answer;
    if (!plan || plan->is_null())
        return tables;
    if (!plan->is_array())
        wrongShape(QStringLiteral("the floor plan"), QStringLiteral("a list"), *plan);
    for (const Json &element : *plan)
        tables.append(tableFromJson(element));
    return tables;
}

TableInfo tableFromJson(const Json &element)
{
    requireObject(element, each("tables"));
    TableInfo table;
    table.id = text(element, "id");
    table.name = text(element, "name");
    table.seats = toInt(integer(element, "seats", 2));
    // An unknown or missing state counts as free, and likewise an unknown shape below becomes
    // square.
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

QString createdNumber(const Json &answer)
{
    // The answer may be the bare number instead of an object; null means no number was given.
    if (!answer.is_object())
        return answer.is_null() ? QString() : textOf(answer);
    const Json *number = either(answer, "number", "receiptNumber");
    return number ? textOf(*number) : QString();
}

QString genericCreatedNumber(const Json &created)
{
    // Gives an empty number where other readers would call requireObject, since throwing here
    // would make a stored order look failed.
    if (!created.is_object())
        return QString();
    const Json *inner = find(created, "order");
    const Json &record = inner && inner->is_object() ? *inner : created;
    // The id stands in when there is no receipt number.
    const Json *number = either(record, "receiptNumber", "id");
    return number ? textOf(*number) : QString();
}

} // namespace HaldorMapping
