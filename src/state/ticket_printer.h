#pragma once

#include "domain/cart.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

class AgentClient;

// Prints an order's kitchen ticket, and for a paid order its receipt, on the agent's printers.
// Printing is best effort: the journal notes what was printed, so an order whose tickets could not
// go out (agent away) is printed when it is next handled.
class TicketPrinter
{
public:
    // The agent must outlive the printer.
    explicit TicketPrinter(AgentClient &agent);

    // The record the agent prints for an order (kitchen ticket and receipt); `time` is when the order
    // was taken.
    static nlohmann::ordered_json record(const QString &number, const OrderDraft &draft, const QDateTime &time);

    // True when the kitchen ticket went to the agent; false when the agent is not connected.
    bool print(const QString &number, const OrderDraft &draft, const QDateTime &time);

private:
    AgentClient &_agent;
};
