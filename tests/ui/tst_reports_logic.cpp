/*
 * Checks the plain functions behind the sales report by building orders and amounts in memory and
 * comparing what the functions return. Tests come in pairs: a slot ending in _data fills a table,
 * and the slot of the same name without the suffix runs once for each row. Qt Test finds the pair
 * by name and QFETCH finds a column by name, so both sides must be renamed together. Lists are
 * flattened to "label=amount" strings before comparing, so one check covers labels, values and
 * order.
 */
#include "ui/reports/reports_logic.h"

#include <QTest>

namespace {

// The total is stored as given and is not worked out from the lines, so the item rows can pass a
// total of 1 with whatever lines they need.
OrderSummary order(OrderStatus status, const char *source, ServiceType service, double total,
                   const QList<OrderLineSummary> &lines = {})
{
    // The counter lives on between calls, which gives each order its own id. The number an order
    // gets depends on how many were built before it, so no expected value may rely on it.
    static int next = 0;
    OrderSummary o;
    o.id = QString::number(++next);
    o.number = o.id;
    o.status = status;
    o.source = QString::fromUtf8(source);
    o.service = service;
    o.total = total;
    o.lines = lines;
    return o;
}

OrderLineSummary line(double qty, const char *name, const char *size = "")
{
    OrderLineSummary l;
    l.qty = qty;
    l.name = QString::fromUtf8(name);
    l.size = QString::fromUtf8(size);
    return l;
}

// Taking an initializer_list lets a row write its expected strings as bare literals; texts({})
// gives the empty list.
QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList out;
    for (const char *text : utf8)
        out << QString::fromUtf8(text);
    return out;
}

ReportAmount amount(const char *label, double value)
{
    return {QString::fromUtf8(label), value};
}

ReportItem item(const char *name, double qty)
{
    return {QString::fromUtf8(name), qty};
}

// "label=amount" for every entry, so a table row reads like the chart it describes.
QStringList entries(const QList<ReportAmount> &amounts)
{
    // QString::number prints a double with at most six significant digits and no trailing zeros:
    // 20.0 becomes "20". Expected amounts should stay short enough not to be rounded here.
    QStringList out;
    for (const ReportAmount &entry : amounts)
        out << entry.label + QLatin1Char('=') + QString::number(entry.amount);
    return out;
}

QStringList entries(const QList<ReportItem> &items)
{
    QStringList out;
    for (const ReportItem &item : items)
        out << item.name + QLatin1Char('=') + QString::number(item.qty);
    return out;
}

using Orders = QList<OrderSummary>;
using Amounts = QList<ReportAmount>;
using Items = QList<ReportItem>;

const auto pending = OrderStatus::pending;
const auto accepted = OrderStatus::accepted;
const auto complete = OrderStatus::complete;
const auto cancelled = OrderStatus::cancelled;
const auto refunded = OrderStatus::refunded;

} // namespace

// Test columns travel as QVariant, so their types must be known to the meta-type system. Declaring
// the element types is enough, because Qt then handles QList of them by itself. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(OrderSummary)
Q_DECLARE_METATYPE(ReportAmount)
Q_DECLARE_METATYPE(ReportItem)

class TestReportsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsInReport_data()
    {
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<bool>("counts");
        // Looping over allOrderStatuses() gives a status added to that list its own row, expected
        // to count unless the condition below is changed too.
        for (OrderStatus status : allOrderStatuses()) {
            const bool counts = status != OrderStatus::cancelled && status != OrderStatus::refunded;
            // addRow takes a printf-style format, so the status name goes in through "%s" and is
            // not used as the format itself.
            QTest::addRow("%s", qPrintable(valueName(status))) << status << counts;
        }
    }

    void countsInReport()
    {
        QFETCH(OrderStatus, status);
        QFETCH(bool, counts);
        // The leading :: is needed: inside the class the plain name means this slot, which hides
        // the free function.
        QCOMPARE(::countsInReport(status), counts);
    }

    void figures_data()
    {
        QTest::addColumn<Orders>("orders");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("sales");
        QTest::addColumn<double>("average");

        QTest::addRow("no orders: average 0, not a division by zero") << Orders{} << 0 << 0.0 << 0.0;
        // The list is not empty here, yet no order is left to divide by, so the average must be 0
        // as it is for an empty list.
        QTest::addRow("only cancelled and refunded: nothing counts")
            << Orders{order(cancelled, "Local", ServiceType::delivery, 50),
                      order(refunded, "Local", ServiceType::delivery, 20)}
            << 0 << 0.0 << 0.0;
        // A refunded order's money went back to the customer: it is not takings.
        QTest::addRow("refunded and cancelled left out, pending counted")
            << Orders{order(pending, "Local", ServiceType::delivery, 10),
                      order(refunded, "Local", ServiceType::delivery, 20),
                      order(complete, "Local", ServiceType::delivery, 30),
                      order(cancelled, "Local", ServiceType::delivery, 50)}
            << 2 << 40.0 << 20.0;
        // The sum is 1 + 2 + 3 + 4 + 5 = 15, and 15 / 5 orders gives 3.
        QTest::addRow("every other status counts")
            << Orders{order(pending, "A", ServiceType::delivery, 1), order(accepted, "A", ServiceType::delivery, 2),
                      order(OrderStatus::foodReady, "A", ServiceType::delivery, 3),
                      order(OrderStatus::outForDelivery, "A", ServiceType::delivery, 4),
                      order(complete, "A", ServiceType::delivery, 5)}
            << 5 << 15.0 << 3.0;
        // The negative order still adds one to the count: 30 - 6 = 24, and 24 / 2 = 12.
        QTest::addRow("a negative total lowers the sales")
            << Orders{order(complete, "A", ServiceType::delivery, 30), order(complete, "A", ServiceType::delivery, -6)}
            << 2 << 24.0 << 12.0;
    }

    void figures()
    {
        QFETCH(Orders, orders);
        QFETCH(int, count);
        QFETCH(double, sales);
        QFETCH(double, average);
        const SalesReport report = buildSalesReport(orders);
        QCOMPARE(report.orderCount, count);
        QCOMPARE(report.sales, sales);
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0 that
        // margin shrinks to nothing, so a NaN from 0 / 0 fails the row.
        QCOMPARE(report.average, average);
    }

    void charts_data()
    {
        QTest::addColumn<Orders>("orders");
        QTest::addColumn<QStringList>("bySource");
        QTest::addColumn<QStringList>("byType");

        QTest::addRow("empty") << Orders{} << texts({}) << texts({});
        // Online adds up to 12 + 8 = 20 and stays ahead of the larger Local, because position
        // comes from the first order seen and not from the amount.
        QTest::addRow("sources in order of first occurrence, summed")
            << Orders{order(complete, "Online", ServiceType::delivery, 12),
                      order(complete, "Local", ServiceType::collection, 40),
                      order(complete, "Online", ServiceType::delivery, 8)}
            << texts({"Online=20", "Local=40"}) << texts({"Delivery=20", "Collection=40"});
        // Takeaway adds up to 5 + 6 = 11. All four orders share one source, so bySource holds the
        // single sum 5 + 7 + 6 + 1 = 19.
        QTest::addRow("types by English label, first occurrence, not display order")
            << Orders{order(complete, "Local", ServiceType::takeaway, 5),
                      order(complete, "Local", ServiceType::dineIn, 7),
                      order(complete, "Local", ServiceType::takeaway, 6),
                      order(complete, "Local", ServiceType::delivery, 1)}
            << texts({"Local=19"}) << texts({"Takeaway=11", "Dine-in=7", "Delivery=1"});
        // Phone and Kiosk must be missing altogether; an entry with amount 0 would fail the row.
        QTest::addRow("left-out orders make no label")
            << Orders{order(cancelled, "Phone", ServiceType::dineIn, 9),
                      order(refunded, "Kiosk", ServiceType::takeaway, 9),
                      order(complete, "Local", ServiceType::delivery, 3)}
            << texts({"Local=3"}) << texts({"Delivery=3"});
        // Both orders are deliveries, so byType merges them to 3 + 4 = 7 while bySource keeps them
        // apart.
        QTest::addRow("an empty source is a label of its own")
            << Orders{order(complete, "", ServiceType::delivery, 3), order(complete, "Local", ServiceType::delivery, 4)}
            << texts({"=3", "Local=4"}) << texts({"Delivery=7"});
    }

    void charts()
    {
        QFETCH(Orders, orders);
        QFETCH(QStringList, bySource);
        QFETCH(QStringList, byType);
        const SalesReport report = buildSalesReport(orders);
        QCOMPARE(entries(report.bySource), bySource);
        QCOMPARE(entries(report.byType), byType);
    }

    void items_data()
    {
        QTest::addColumn<Orders>("orders");
        QTest::addColumn<QStringList>("byItem");

        // Size is not part of the key: Large 2 and Small 1 make Margherita 3, and Cola is 1 + 3 =
        // 4. Margherita stays first despite the smaller quantity, since byItem keeps first-seen
        // order and the ranking is left to topItems.
        QTest::addRow("same name across orders and sizes adds up")
            << Orders{order(complete, "A", ServiceType::delivery, 1, {line(2, "Margherita", "Large"), line(1, "Cola")}),
                      order(pending, "A", ServiceType::delivery, 1, {line(1, "Margherita", "Small"), line(3, "Cola")})}
            << texts({"Margherita=3", "Cola=4"});
        // Only the last order's single Chips remains out of 5 + 4 + 1, and Wings, seen only in a
        // refunded order, gets no entry.
        QTest::addRow("lines of cancelled and refunded orders are not sold")
            << Orders{order(cancelled, "A", ServiceType::delivery, 1, {line(5, "Chips")}),
                      order(refunded, "A", ServiceType::delivery, 1, {line(4, "Chips"), line(2, "Wings")}),
                      order(complete, "A", ServiceType::delivery, 1, {line(1, "Chips")})}
            << texts({"Chips=1"});
        QTest::addRow("no lines") << Orders{order(complete, "A", ServiceType::delivery, 1)} << texts({});
    }

    void items()
    {
        QFETCH(Orders, orders);
        QFETCH(QStringList, byItem);
        QCOMPARE(entries(buildSalesReport(orders).byItem), byItem);
    }

    void topItems_data()
    {
        QTest::addColumn<Items>("items");
        QTest::addColumn<QStringList>("top");

        // The items go in smallest first, so returning the input unsorted or keeping the first
        // eight would both fail; Items 1 and 2 are the ones dropped.
        Items ten;
        // The cast is needed because brace initialization refuses to narrow an int variable to a
        // floating-point quantity.
        for (int i = 1; i <= 10; ++i)
            ten.append({QStringLiteral("Item %1").arg(i), double(i)});
        QTest::addRow("ten items show the eight largest, largest first")
            << ten
            << texts({"Item 10=10", "Item 9=9", "Item 8=8", "Item 7=7",
                           "Item 6=6", "Item 5=5", "Item 4=4", "Item 3=3"});
        // Three items tie at 2 and must stay in input order behind Chips, which a sort that is not
        // stable would not guarantee.
        QTest::addRow("ties keep their first-occurrence order")
            << Items{item("Cola", 2), item("Chips", 5), item("Wings", 2), item("Dip", 2)}
            << texts({"Chips=5", "Cola=2", "Wings=2", "Dip=2"});
        QTest::addRow("fewer than eight: all of them") << Items{item("Cola", 1)} << texts({"Cola=1"});
        QTest::addRow("none") << Items{} << texts({});
    }

    void topItems()
    {
        QFETCH(Items, items);
        QFETCH(QStringList, top);
        QCOMPARE(entries(::topItems(items)), top);
    }

    void bars_data()
    {
        QTest::addColumn<Amounts>("amounts");
        QTest::addColumn<double>("largest");
        QTest::addColumn<QList<double>>("fractions");

        // The longest bar is the unit: 20 / 40 = 0.5 and 40 / 40 = 1.
        QTest::addRow("half as long as the largest")
            << Amounts{amount("Online", 20), amount("Local", 40)} << 40.0 << QList<double>{0.5, 1.0};
        QTest::addRow("no bars when the largest is 0")
            << Amounts{amount("Online", 0), amount("Local", 0)} << 0.0 << QList<double>{0.0, 0.0};
        QTest::addRow("empty chart") << Amounts{} << 0.0 << QList<double>{};
        // A negative amount draws no bar and never a bar longer than its area.
        QTest::addRow("negative beside positive")
            << Amounts{amount("Refunds", -30), amount("Local", 10)} << 10.0 << QList<double>{0.0, 1.0};
        // Were the largest taken as -1, then -5 / -1 = 5 would draw a bar five times its area, so
        // the largest amount never goes below 0.
        QTest::addRow("only negative amounts: largest 0, no bars")
            << Amounts{amount("A", -5), amount("B", -1)} << 0.0 << QList<double>{0.0, 0.0};
    }

    void bars()
    {
        QFETCH(Amounts, amounts);
        QFETCH(double, largest);
        QFETCH(QList<double>, fractions);
        QCOMPARE(largestAmount(amounts), largest);
        QList<double> found;
        // All entries are scaled by the one largest amount of their chart. An empty chart skips
        // the loop and leaves an empty list.
        for (const ReportAmount &entry : amounts)
            found << barFraction(entry.amount, largestAmount(amounts));
        QCOMPARE(found, fractions);
    }

    // The 800 and 801 rows pin the switch from both sides: a width of exactly 800 still stacks the
    // charts.
    void sideBySide_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::addRow("800 is stacked") << 800.0 << false;
        QTest::addRow("801 is side by side") << 801.0 << true;
        QTest::addRow("narrow") << 464.0 << false;
        QTest::addRow("wide") << 1904.0 << true;
    }

    void sideBySide()
    {
        QFETCH(double, width);
        QFETCH(bool, sideBySide);
        QCOMPARE(chartsSideBySide(width), sideBySide);
    }

    void soldText_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("text");
        QTest::addRow("whole") << 12.0 << QStringLiteral("12 sold");
        // 2.5 is stored exactly in binary, so this is a true tie; rounding halves to the even
        // number would give 2 instead.
        QTest::addRow("no decimals: a half rounds away from zero") << 2.5 << QStringLiteral("3 sold");
        QTest::addRow("zero") << 0.0 << QStringLiteral("0 sold");
    }

    void soldText()
    {
        QFETCH(double, qty);
        QFETCH(QString, text);
        QCOMPARE(::soldText(qty), text);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included after the class because a Q_OBJECT class defined in a .cpp file needs its generated
// code in the same file.
QTEST_GUILESS_MAIN(TestReportsLogic)
#include "tst_reports_logic.moc"
