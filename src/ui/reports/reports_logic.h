#pragma once

#include "domain/models.h"

#include <QList>
#include <QString>

// The sales report's figures, worked out from the orders the session has loaded. No date filter:
// "today" is whatever is loaded.

// One bar of a chart: a label and the sum of the totals behind it.
struct ReportAmount
{
    QString label;
    double amount = 0;
};

// One item of the report: a line name and the quantity sold under it.
struct ReportItem
{
    QString name;
    double qty = 0;
};

struct SalesReport
{
    // Orders that count, and the sum and mean of their totals.
    int orderCount = 0;
    double sales = 0;
    double average = 0;
    // Sales by the order's source text and by the English service label, each in the order in
    // which its label first occurs among the counted orders.
    QList<ReportAmount> bySource;
    QList<ReportAmount> byType;
    // Quantities by line name over every line of the counted orders, in first-occurrence order.
    QList<ReportItem> byItem;
};

// Only money that stays with the shop counts: a cancelled order was never taken and a refunded one
// was given back, so neither is in any figure, chart or item count.
bool countsInReport(OrderStatus status);

SalesReport buildSalesReport(const QList<OrderSummary> &orders);

// The best sellers: the items with the largest quantities, at most `limit`, largest first; items
// with equal quantities keep their first-occurrence order.
QList<ReportItem> topItems(const QList<ReportItem> &items, int limit = 8);

// The largest amount of a chart, starting from 0: 0 for an empty chart or one without a positive
// amount.
double largestAmount(const QList<ReportAmount> &amounts);
// How much of the bar area a bar fills, 0 to 1. No bar when the largest amount is 0 (or less) and
// none for an amount below 0: a refund-heavy source must not push a bar out of its row.
double barFraction(double amount, double largest);

// The two charts stand side by side only when more than 800 is available to them.
bool chartsSideBySide(double availableWidth);

// The end of an item row: the quantity as a whole number and " sold", in every language.
QString soldText(double qty);
