#pragma once

// The back office's answers read into the terminal's records: the catalogue of either endpoint, the
// orders, the floor plan and the numbers given for a created order. Pure functions of the JSON;
// they throw ApiTypeError on answers of the wrong shape.

#include "api/json_readers.h"
#include "domain/models.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace HaldorMapping {

Catalog catalogFromContract(const Json &answer);

// The active departments of a Departments/GetAll answer, sorted by their order.
QList<Category> categoriesFromDepartments(const Json &answer);
// A generic item list: the category a department name leads to (later duplicates win), and the
// category for items whose department is unknown.
struct ItemCategories
{
    QHash<QString, QString> idByName;
    QString fallbackId;

    explicit ItemCategories(const QList<Category> &categories);
};
// Appends the active items of one Items/GetAll page; gives the number of elements on the page,
// inactive ones included.
qsizetype addItemPage(const Json &page, const ItemCategories &categories, QList<Product> &products);
// The one category of a generic catalogue whose items have no departments.
Category allItemsCategory();

// The orders of a list answer's "items".
QList<OrderSummary> ordersFromAnswer(const Json &answer);
OrderSummary orderFromJson(const Json &element);
ServiceType serviceFromType(const Json *value);
OrderStatus statusFrom(const Json &order);
// An ISO 8601 date and time in local time; none when it does not parse.
std::optional<QDateTime> parseTime(const QString &text);

// The floor plan's "tables" of an object answer, or the answer itself; nothing gives no tables.
QList<TableInfo> tablesFromAnswer(const Json &answer);
TableInfo tableFromJson(const Json &element);

// The number the contract endpoint gave a created order; empty when it gave none.
QString createdNumber(const Json &answer);
// The same for the generic endpoint. The order is stored by then: whatever shape the answer has,
// the submission has succeeded and at worst no number is shown.
QString genericCreatedNumber(const Json &created);

} // namespace HaldorMapping
