/*
 * Turns journal entries into the values bound to SQL statements, and a selected row back into an
 * entry. The store binds what stateName, timeText, paymentValues and draftToJson give, and
 * entryFrom reads it with their counterparts, so the two sides have to change together. No state
 * is kept here. Values and columns are matched by their order in the SQL text, not by name.
 */
#include "journal_rows.h"

#include "domain/models.h"

#include <QMetaEnum>
#include <QSqlQuery>
#include <QTimeZone>

using namespace JsonWrite;
namespace Stored = JsonRead::Stored;

namespace JournalRows {

namespace {

// Fixed width from year to millisecond, so stored times compare as text in the same order as the
// moments they stand for; the store's prune relies on it in `updated_at < ?`. The Z is a quoted
// literal, so a time must be in UTC before it is formatted.
const QString timeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

Json lineToJson(const OrderDraftLine &line)
{
    Json item = Json::object();
    item["productId"] = utf8(line.productId);
    item["name"] = utf8(line.name);
    item["qty"] = line.qty;
    item["unitPrice"] = line.unitPrice;
    item["sizeId"] = textOrNull(line.sizeId);
    item["size"] = utf8(line.size);
    item["added"] = textList(line.added);
    item["removed"] = textList(line.removed);
    item["note"] = utf8(line.note);
    return item;
}

OrderDraftLine lineFromJson(const Json &item)
{
    OrderDraftLine line;
    line.productId = Stored::text(item, "productId");
    line.name = Stored::text(item, "name");
    line.qty = Stored::integer(item, "qty");
    line.unitPrice = Stored::number(item, "unitPrice");
    line.sizeId = Stored::optionalText(item, "sizeId");
    line.size = Stored::text(item, "size");
    line.added = Stored::texts(item, "added");
    line.removed = Stored::texts(item, "removed");
    line.note = Stored::text(item, "note");
    return line;
}

// The objects of the list under `key`; anything else is left out.
QList<const Json *> objectsAt(const Json &json, std::string_view key)
{
    // The pointers lead into `json`, which must outlive the list and stay unchanged while it is
    // used.
    QList<const Json *> objects;
    const Json *list = JsonRead::find(json, key);
    if (list && list->is_array()) {
        for (const Json &item : *list) {
            if (item.is_object())
                objects.append(&item);
        }
    }
    return objects;
}

} // namespace

// These names are data in existing rows, and the store's count of pending entries spells 'placed'
// and 'discarded' out in its SQL, so renaming a state affects both.
QString stateName(EntryState state)
{
    return valueName(state);
}

EntryState stateFromName(const QString &name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<EntryState>().keyToValue(name.toLatin1().constData(), &ok);
    // An unknown state can only come from a damaged row; the operator has to look at it.
    return ok ? static_cast<EntryState>(value) : EntryState::uncertain;
}

QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

QString timeText(const QDateTime &moment)
{
    return moment.toUTC().toString(timeFormat);
}

QDateTime timeFrom(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, timeFormat);
    // fromString takes the quoted Z as plain text and gives local time. Setting the zone keeps the
    // clock reading and only relabels it: 10:00 stays 10:00, now UTC. toUTC() would shift it by
    // the machine's offset.
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

QList<QVariant> paymentValues(const JournalPayment &payment)
{
    // In the order insert() and updatePayment() name the columns. An empty optional becomes a
    // typed null, which binds as NULL, so no amount stays distinct from an amount of 0.
    return {textValue(payment.method), payment.paid ? 1 : 0,
            payment.approvedAmount ? QVariant(*payment.approvedAmount) : QVariant(QMetaType(QMetaType::Double)),
            payment.terminalAnswer ? QVariant(toText(*payment.terminalAnswer)) : QVariant(QMetaType(QMetaType::QString))};
}

JournalEntry entryFrom(const QSqlQuery &query)
{
    JournalEntry entry;
    // The indexes 0 to 14 follow JournalSchema::entryColumns(); a column added anywhere but at its
    // end shifts those after it.
    entry.id = query.value(0).toLongLong();
    entry.state = stateFromName(query.value(1).toString());
    entry.createdAt = timeFrom(query.value(2).toString());
    entry.updatedAt = timeFrom(query.value(3).toString());
    entry.draft = draftFromJson(JsonRead::parsedOrNull(query.value(4).toString()));
    entry.body = JsonRead::parsedOrNull(query.value(5).toString());
    entry.fallbackBody = JsonRead::parsedOrNull(query.value(6).toString());
    entry.payment.method = query.value(7).toString();
    entry.payment.paid = query.value(8).toInt() != 0;
    if (!query.isNull(9))
        entry.payment.approvedAmount = query.value(9).toDouble();
    if (!query.isNull(10))
        entry.payment.terminalAnswer = JsonRead::parsedOrNull(query.value(10).toString());
    entry.number = query.value(11).toString();
    entry.error = query.value(12).toString();
    entry.attempts = query.value(13).toInt();
    entry.printed = query.value(14).toInt() != 0;
    return entry;
}

Json draftToJson(const OrderDraft &draft)
{
    Json json = Json::object();
    json["service"] = utf8(valueName(draft.service));
    json["subtotal"] = draft.subtotal;
    json["discount"] = draft.discount;
    json["extraCharge"] = draft.extraCharge;
    json["tips"] = draft.tips;
    json["total"] = draft.total;
    json["paymentMethod"] = utf8(draft.paymentMethod);
    json["paid"] = draft.paid;
    json["customerName"] = utf8(draft.customerName);
    json["phone"] = utf8(draft.phone);
    json["address"] = utf8(draft.address);
    json["note"] = utf8(draft.note);
    json["tableName"] = textOrNull(draft.tableName);
    Json lines = Json::array();
    for (const OrderDraftLine &line : draft.lines)
        lines.push_back(lineToJson(line));
    json["lines"] = std::move(lines);
    // Written only when there are shares; without the key objectsAt finds no list, and the draft
    // reads back with no shares.
    if (!draft.shares.isEmpty()) {
        Json shares = Json::array();
        for (const PaymentShare &share : draft.shares)
            shares.push_back(Json{{"method", utf8(share.method)}, {"amount", share.amount}});
        json["shares"] = std::move(shares);
    }
    return json;
}

OrderDraft draftFromJson(const Json &json)
{
    OrderDraft draft;
    if (!json.is_object())
        return draft;
    bool known = false;
    const int service =
        QMetaEnum::fromType<ServiceType>().keyToValue(Stored::text(json, "service").toLatin1().constData(), &known);
    // The number from keyToValue means something only when `known` is set; a missing or unknown
    // service reads as takeaway.
    draft.service = known ? static_cast<ServiceType>(service) : ServiceType::takeaway;
    draft.subtotal = Stored::number(json, "subtotal");
    draft.discount = Stored::number(json, "discount");
    draft.extraCharge = Stored::number(json, "extraCharge");
    draft.tips = Stored::number(json, "tips");
    draft.total = Stored::number(json, "total");
    draft.paymentMethod = Stored::text(json, "paymentMethod");
    draft.paid = JsonRead::isTrue(json, "paid");
    draft.customerName = Stored::text(json, "customerName");
    draft.phone = Stored::text(json, "phone");
    draft.address = Stored::text(json, "address");
    draft.note = Stored::text(json, "note");
    draft.tableName = Stored::optionalText(json, "tableName");
    for (const Json *item : objectsAt(json, "lines"))
        draft.lines.append(lineFromJson(*item));
    for (const Json *item : objectsAt(json, "shares"))
        draft.shares.append(PaymentShare{Stored::text(*item, "method"), Stored::number(*item, "amount")});
    return draft;
}

} // namespace JournalRows
