/*
 * Turns a list of orders into the sales figures and holds the small rules for showing them. One
 * pass over the orders fills the totals, the two chart lists and the item list; ranking, bar
 * scaling and texts then work on those results. No state is kept between calls, so the same orders
 * give the same report.
 */
#include "reports_logic.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Adds an amount under a label, keeping labels in the order they first came.
class OrderedSums
{
public:
    // The index starts empty, so the list must be empty too: entries already in it would not be
    // found. The list has to outlive this object.
    explicit OrderedSums(QList<ReportAmount> &sums)
        : _sums(sums)
    {}

    void add(const QString &label, double amount)
    {
        const auto found = _index.constFind(label);
        if (found != _index.cend()) {
            _sums[*found].amount += amount;
            return;
        }
        // The size before the append is the position the new entry is about to get, so this must
        // come first.
        _index.insert(label, static_cast<int>(_sums.size()));
        _sums.append({label, amount});
    }

private:
    QList<ReportAmount> &_sums;
    QHash<QString, int> _index;
};

} // namespace

bool countsInReport(OrderStatus status)
{
    return status != OrderStatus::cancelled && status != OrderStatus::refunded;
}

SalesReport buildSalesReport(const QList<OrderSummary> &orders)
{
    SalesReport report;
    OrderedSums bySource(report.bySource);
    OrderedSums byType(report.byType);
    QHash<QString, int> itemIndex;
    for (const OrderSummary &order : orders) {
        if (!countsInReport(order.status))
            continue;
        ++report.orderCount;
        report.sales += order.total;
        bySource.add(order.source, order.total);
        byType.add(serviceTypeLabel(order.service), order.total);
        for (const OrderLineSummary &line : order.lines) {
            // Lines are merged by name alone: 2 and later 3 under one name become a single entry
            // of 5, at the place of the first.
            const auto found = itemIndex.constFind(line.name);
            if (found != itemIndex.cend()) {
                report.byItem[*found].qty += line.qty;
                continue;
            }
            itemIndex.insert(line.name, static_cast<int>(report.byItem.size()));
            report.byItem.append({line.name, line.qty});
        }
    }
    report.average = report.orderCount > 0 ? report.sales / report.orderCount : 0.0;
    return report;
}

QList<ReportItem> topItems(const QList<ReportItem> &items, int limit)
{
    QList<ReportItem> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ReportItem &a, const ReportItem &b) { return a.qty > b.qty; });
    // A negative limit means no limit; 0 gives an empty list.
    if (limit >= 0 && sorted.size() > limit)
        sorted.resize(limit);
    return sorted;
}

double largestAmount(const QList<ReportAmount> &amounts)
{
    double largest = 0;
    for (const ReportAmount &entry : amounts)
        largest = std::max(largest, entry.amount);
    return largest;
}

double barFraction(double amount, double largest)
{
    // Written as negated comparisons so that NaN, which fails each comparison, also ends up
    // without a bar.
    if (!(largest > 0) || !(amount > 0))
        return 0;
    // An amount of 30 against a largest of 120 fills 0.25; the cap matters when the amount exceeds
    // the given largest.
    return std::min(amount / largest, 1.0);
}

bool chartsSideBySide(double availableWidth)
{
    return availableWidth > 800;
}

QString soldText(double qty)
{
    // Rounding NaN or infinity has no defined result, so these show as 0. Halves round away from
    // zero: 2.5 becomes 3.
    const long long whole = std::isfinite(qty) ? std::llround(qty) : 0;
    return QString::number(whole) + QStringLiteral(" sold");
}
