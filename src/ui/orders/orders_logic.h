#pragma once

// The rules of the orders screen and its order viewer that need no screen: which orders pass the
// filters, the source chips, the status colours and status changes, and the texts the list and the
// viewer build from an order.

#include "domain/models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// From this width on (1000 itself included) the orders show as a table with columns; below it, as
// rows of a title and chips.
inline constexpr double ordersTableWidth = 1000.0;
bool showsOrdersTable(double width);

// The source filter's value that lets every source through. It is also the "All" chip's text
// before translation.
QString allSources();

struct OrderFilter
{
    QString source = allSources(); // "All", or a source an order's source must equal exactly
    std::optional<ServiceType> service; // none: every service type
    bool openOnly = false;
};

// Still to be dealt with: not complete, cancelled or refunded.
bool isOpenOrder(OrderStatus status);
// All three filters hold for the order.
bool passesFilter(const OrderSummary &order, const OrderFilter &filter);
// The orders that pass, in the order given.
QList<OrderSummary> filterOrders(const QList<OrderSummary> &orders, const OrderFilter &filter);

// The values of the source chips: "All", then every distinct source in the order it first occurs
// among the orders. A source that reads "All" has no chip of its own (the first chip stands for it).
QStringList sourceChipValues(const QList<OrderSummary> &orders);

// The colour of a status, shared by the list's chips and the viewer.
QColor statusColor(OrderStatus status);

// A status change the viewer offers: its button's English label, the status it leads to and the
// button's colour.
struct StatusAction
{
    QString label;
    OrderStatus target = OrderStatus::cancelled;
    QColor color;
};

// The viewer's buttons for an order in this status, in order: "Decline" always; "Accept" for a
// pending order; "Food is ready" for an accepted one; "Complete" unless it is complete already.
// Nothing leads to out for delivery or refunded.
QList<StatusAction> statusActions(OrderStatus current);
// Whether the viewer offers a change from one status to another.
bool offersStatusChange(OrderStatus current, OrderStatus target);

// A viewer line's quantity: the whole number, the multiplication sign and two blanks ("2×  ").
QString orderLineQuantity(double qty);
// A viewer line's product: the name, then " · " and the size when there is one.
QString orderLineName(const OrderLineSummary &line);

// "#1042": the number column and the start of a row's title.
QString orderNumberText(const QString &number);
// A narrow row's title: "#1042  ·  Eleanor Whitcombe".
QString orderTileTitle(const OrderSummary &order);
// The viewer's title, translated: "Order #1042".
QString orderViewerTitle(const QString &number);
// The viewer's grey line, translated: "Created: 31/12/2026 21:40  ·  Payment: Card".
QString orderCreatedLine(const OrderSummary &order);
// The viewer's note line: a memo sign, a blank, the note; empty without a note.
QString orderNoteLine(const QString &note);
