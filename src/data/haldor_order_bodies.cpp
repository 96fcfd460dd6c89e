/*
 * Turns one OrderDraft into the two JSON forms an order can be posted in, and formats the
 * timestamp and service key they use. The functions share no state and work from their arguments
 * alone. Both forms write amounts through Money::written, but the contract form has separate
 * fields for table, address and note, while the generic one folds these into a single comment
 * text. The generic form takes its timestamp as ready text, so utcTimestamp has to run first.
 */
#include "haldor_order_bodies.h"

#include "domain/money.h"

#include <QStringList>

using namespace JsonWrite;

namespace {

const QString middleDot = QStringLiteral(" \u00B7 ");

} // namespace

namespace HaldorOrderBodies {

QString utcTimestamp(const QDateTime &moment)
{
    // The conversion comes first because it is what makes the appended Z true: 14:30:05.123 at two
    // hours ahead of UTC is written as 12:30:05.123Z.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString serviceKey(ServiceType service)
{
    switch (service) {
    case ServiceType::delivery:
        return QStringLiteral("delivery");
    case ServiceType::collection:
        return QStringLiteral("collection");
    case ServiceType::dineIn:
        return QStringLiteral("dinein");
    case ServiceType::takeaway:
        // Takeaway shares the return below the switch, which also covers a value outside the
        // enumerators, so a key is returned in every case.
        break;
    }
    return QStringLiteral("takeaway");
}

Json contractOrder(const OrderDraft &draft, const std::optional<QString> &storeId)
{
    Json order = Json::object();
    // Without a store id the key is left out altogether.
    if (storeId)
        order["storeId"] = utf8(*storeId);
    order["service"] = utf8(serviceKey(draft.service));
    order["tableName"] = textOrNull(draft.tableName);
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
        json["sizeId"] = textOrNull(line.sizeId);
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

Json genericOrder(const OrderDraft &draft, const QString &timestamp)
{
    // Only parts that are present are collected, so no stray separators appear: table 4, no
    // address and the note "Ring twice" give "Table 4 · Ring twice".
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
    // This form has no paid flag, so the method's text stands for both: an unpaid order says
    // "Unpaid" whatever method the draft names.
    order["paymentMethodTitle"] = draft.paid ? utf8(draft.paymentMethod) : std::string("Unpaid");
    // The enumerator's number plus one is sent, so reordering ServiceType would change what the
    // server receives.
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
        // No size field exists in this form; the size is told only here, as in "Cola · Large".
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

} // namespace HaldorOrderBodies
