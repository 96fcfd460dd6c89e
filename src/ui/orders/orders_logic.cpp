/*
 * Stateless helpers behind the orders list and viewer: each takes an order, a status, a filter or
 * a plain value and returns a new one. The check on a requested status change searches the same
 * list that makes the viewer's buttons, so a button and its check cannot disagree. Captions that
 * go through Strings::t are looked up at the call, so a caller has to ask again after a language
 * change.
 */
#include "orders_logic.h"

#include "l10n/strings.h"
#include "ui/formats.h"
#include "ui/theme.h"

#include <QSet>
#include <algorithm>
#include <cmath>

bool showsOrdersTable(double width)
{
    return width >= ordersTableWidth;
}

QString allSources()
{
    return QStringLiteral("All");
}

bool isOpenOrder(OrderStatus status)
{
    return status != OrderStatus::complete && status != OrderStatus::cancelled && status != OrderStatus::refunded;
}

bool passesFilter(const OrderSummary &order, const OrderFilter &filter)
{
    // The match is exact, case included: with "Web" chosen, an order from "web" is dropped.
    if (filter.source != allSources() && order.source != filter.source)
        return false;
    if (filter.service && order.service != *filter.service)
        return false;
    return !filter.openOnly || isOpenOrder(order.status);
}

QList<OrderSummary> filterOrders(const QList<OrderSummary> &orders, const OrderFilter &filter)
{
    QList<OrderSummary> shown;
    shown.reserve(orders.size());
    for (const OrderSummary &order : orders) {
        if (passesFilter(order, filter))
            shown.append(order);
    }
    return shown;
}

QStringList sourceChipValues(const QList<OrderSummary> &orders)
{
    QStringList values{allSources()};
    // Starting with "All" already seen keeps a source of that name from making a second chip: Web,
    // All, Phone, Web gives All, Web, Phone.
    QSet<QString> seen{allSources()};
    for (const OrderSummary &order : orders) {
        if (!seen.contains(order.source)) {
            seen.insert(order.source);
            values.append(order.source);
        }
    }
    return values;
}

QColor statusColor(OrderStatus status)
{
    switch (status) {
    case OrderStatus::pending:
        return Theme::orange();
    case OrderStatus::accepted:
        return Theme::blue();
    case OrderStatus::foodReady:
        return Theme::purple();
    case OrderStatus::outForDelivery:
        return Theme::teal();
    case OrderStatus::complete:
        return Theme::green();
    case OrderStatus::cancelled:
    case OrderStatus::refunded:
        return Theme::red();
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new status lacks a colour.
    return Theme::grey();
}

QList<StatusAction> statusActions(OrderStatus current)
{
    // The tests below are independent, not an else chain: a pending order gets Decline, Accept,
    // Complete; an accepted one Decline, Food is ready, Complete. Labels stay in English here
    // because they are translation keys.
    QList<StatusAction> actions{{QStringLiteral("Decline"), OrderStatus::cancelled, Theme::red()}};
    if (current == OrderStatus::pending)
        actions.append({QStringLiteral("Accept"), OrderStatus::accepted, Theme::green()});
    if (current == OrderStatus::accepted)
        actions.append({QStringLiteral("Food is ready"), OrderStatus::foodReady, Theme::purple()});
    if (current != OrderStatus::complete)
        actions.append({QStringLiteral("Complete"), OrderStatus::complete, Theme::green()});
    return actions;
}

bool offersStatusChange(OrderStatus current, OrderStatus target)
{
    // From pending, complete is offered but foodReady is not, since that button needs an accepted
    // order.
    const QList<StatusAction> actions = statusActions(current);
    return std::any_of(actions.begin(), actions.end(),
                       [target](const StatusAction &action) { return action.target == target; });
}

QString orderLineQuantity(double qty)
{
    // Quantities are whole in practice; a fraction from a server is shown rounded, never with decimals.
    // (Adding 0.0 turns a rounded -0 into 0.)
    const double whole = std::isfinite(qty) ? std::round(qty) + 0.0 : 0.0;
    // Halves round away from zero, so 2.5 reads 3; NaN and infinities read 0. The 'f' format keeps
    // large numbers out of exponent notation.
    return QString::number(whole, 'f', 0) + QStringLiteral("\u00D7  ");
}

QString orderLineName(const OrderLineSummary &line)
{
    if (line.size.isEmpty())
        return line.name;
    return line.name + QStringLiteral(" \u00B7 ") + line.size;
}

QString orderNumberText(const QString &number)
{
    return QLatin1Char('#') + number;
}

QString orderTileTitle(const OrderSummary &order)
{
    return orderNumberText(order.number) + QStringLiteral("  \u00B7  ") + order.customerName;
}

QString orderViewerTitle(const QString &number)
{
    // Its own text: "Order" alone is the verb on the basket's button ("place an order" in Farsi and
    // Arabic), which would misname an order that already exists.
    return Strings::t(QStringLiteral("Order #%1")).arg(number);
}

QString orderCreatedLine(const OrderSummary &order)
{
    return Strings::t(QStringLiteral("Created")) + QStringLiteral(": ") + dateTimeOf(order.time) +
           QStringLiteral("  \u00B7  ") + Strings::t(QStringLiteral("Payment")) + QStringLiteral(": ") +
           order.paymentMethod;
}

QString orderNoteLine(const QString &note)
{
    // Only a truly empty note gives no line; one made of blanks still gets the sign.
    if (note.isEmpty())
        return {};
    return QStringLiteral("\U0001F4DD ") + note;
}
