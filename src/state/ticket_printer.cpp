/*
 * Turns an order draft into one JSON record and hands it to the agent for printing. The connection
 * is checked first, then the record is built once and sent under one or two layout names, so the
 * kitchen ticket and the receipt carry the same data. Building the record depends on nothing but
 * its arguments; the agent reference is the only state held.
 */
#include "ticket_printer.h"

#include "agent/agent_client.h"
#include "domain/money.h"

TicketPrinter::TicketPrinter(AgentClient &agent)
    : _agent(agent)
{}

nlohmann::ordered_json TicketPrinter::record(const QString &number, const OrderDraft &draft, const QDateTime &time)
{
    using Record = nlohmann::ordered_json;
    // The ordered JSON type keeps keys in the order they are first assigned, so moving a line
    // below moves its key in the output.
    Record record = Record::object();
    record["orderNumber"] = number.toStdString();
    record["service"] = serviceTypeLabel(draft.service).toStdString();
    // Without a table the key is still written, with null as its value.
    record["table"] = draft.tableName ? Record(draft.tableName->toStdString()) : Record(nullptr);
    record["customer"] = draft.customerName.toStdString();
    record["phone"] = draft.phone.toStdString();
    record["address"] = draft.address.toStdString();
    record["note"] = draft.note.toStdString();
    // Amounts to the penny, as the screens show them: a printed sum of doubles would show its drift.
    record["total"] = Money::written(draft.total);
    Record lines = Record::array();
    for (const OrderDraftLine &line : draft.lines) {
        Record item = Record::object();
        item["qty"] = line.qty;
        item["name"] = line.name.toStdString();
        item["size"] = line.size.toStdString();
        item["modifiers"] = line.modifierText().toStdString();
        item["total"] = Money::lineAmount(line.unitPrice, line.qty);
        lines.push_back(std::move(item));
    }
    record["lines"] = std::move(lines);
    // What a receipt needs to add up, after the keys kitchen layouts already read.
    record["subtotal"] = Money::written(draft.subtotal);
    record["discount"] = Money::written(draft.discount);
    record["extraCharge"] = Money::written(draft.extraCharge);
    record["tips"] = Money::written(draft.tips);
    record["paymentMethod"] = draft.paymentMethod.toStdString();
    record["paid"] = draft.paid;
    // Written in UTC, so 18:30 at UTC+1 becomes 17:30 with a trailing Z; an invalid time becomes
    // an empty string.
    record["time"] = time.isValid() ? time.toUTC().toString(Qt::ISODate).toStdString() : std::string();
    // A bill paid in shares: the receipt lists each share with its method and amount.
    if (!draft.shares.isEmpty()) {
        // The "shares" key exists only for a bill that has shares.
        Record paidShares = Record::array();
        for (const PaymentShare &share : draft.shares)
            paidShares.push_back(Record{{"method", share.method.toStdString()}, {"amount", Money::written(share.amount)}});
        record["shares"] = std::move(paidShares);
    }
    return record;
}

bool TicketPrinter::print(const QString &number, const OrderDraft &draft, const QDateTime &time)
{
    if (_agent.state() != Agent::AgentState::connected)
        return false;
    const nlohmann::ordered_json ticket = record(number, draft, time);
    // The returned result is the kitchen ticket's alone; the receipt does not affect it.
    const bool sent = _agent.print(ticket, QStringLiteral("KitchenTicket"));
    if (draft.paid)
        _agent.print(ticket, QStringLiteral("Receipt58m"));
    return sent;
}
