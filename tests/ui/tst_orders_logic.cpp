/*
 * Checks the functions behind the orders screen, which turn orders, statuses and widths into
 * filtered lists, chips, buttons, colours and texts. Most tests come in pairs: the slot ending in
 * _data fills a table, and Qt Test runs the slot of the same name once for each row. Helpers
 * flatten lists of orders or buttons into one string, so that a single comparison covers both
 * content and order. The current locale is shared by the whole process, so it is put back after
 * each run.
 */
#include "l10n/strings.h"
#include "ui/orders/orders_logic.h"
#include "ui/theme.h"

#include <QTest>
#include <initializer_list>

// Lets the enum travel through QVariant as a column of the data tables. The macro belongs at
// global scope, ahead of the first use of the type.
Q_DECLARE_METATYPE(OrderStatus)
Q_DECLARE_METATYPE(ServiceType)

namespace {

// A list of texts from plain literals.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// The id doubles as the order number. Fields not named here keep their defaults, and tests that
// need a customer, a payment or a time set them afterwards.
OrderSummary order(const QString &id, const QString &source, ServiceType service, OrderStatus status)
{
    OrderSummary o;
    o.id = id;
    o.number = id;
    o.source = source;
    o.service = service;
    o.status = status;
    return o;
}

// One order of every status and a few sources and services, in list order:
// 1 Local delivery pending, 2 Online collection accepted, 3 JustEat delivery foodReady,
// 4 Local dineIn outForDelivery, 5 Online collection complete, 6 Local takeaway cancelled,
// 7 Online delivery refunded.
QList<OrderSummary> sample()
{
    // The filter tests expect these ids, and the chip test removes an order by its position, so a
    // change in this list has to be carried over to both.
    return {
        order(QStringLiteral("1"), QStringLiteral("Local"), ServiceType::delivery, OrderStatus::pending),
        order(QStringLiteral("2"), QStringLiteral("Online"), ServiceType::collection, OrderStatus::accepted),
        order(QStringLiteral("3"), QStringLiteral("JustEat"), ServiceType::delivery, OrderStatus::foodReady),
        order(QStringLiteral("4"), QStringLiteral("Local"), ServiceType::dineIn, OrderStatus::outForDelivery),
        order(QStringLiteral("5"), QStringLiteral("Online"), ServiceType::collection, OrderStatus::complete),
        order(QStringLiteral("6"), QStringLiteral("Local"), ServiceType::takeaway, OrderStatus::cancelled),
        order(QStringLiteral("7"), QStringLiteral("Online"), ServiceType::delivery, OrderStatus::refunded),
    };
}

// No orders give an empty string, which is what the filter rows without a match expect.
QString ids(const QList<OrderSummary> &orders)
{
    QStringList list;
    for (const OrderSummary &o : orders)
        list.append(o.id);
    return list.join(QLatin1Char(' '));
}

// Writes each button as label and target, such as "Accept->accepted", so a wrong target shows up
// as clearly as a wrong label.
QString labels(const QList<StatusAction> &actions)
{
    QStringList list;
    for (const StatusAction &action : actions)
        list.append(action.label + QStringLiteral("->") + valueName(action.target));
    return list.join(QStringLiteral(", "));
}

} // namespace

class TestOrdersLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this by its name after each test function and each data row, also when a
    // failed comparison has ended the function early. Without it the "fa" row of orderTexts would
    // leave its language to whatever runs next.
    void cleanup() { Strings::setCurrentLocale(QStringLiteral("en")); }

    // The three filters, alone and together; the list keeps its order.
    void filters_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("service"); // -1: none
        QTest::addColumn<bool>("openOnly");
        QTest::addColumn<QString>("shown");

        QTest::addRow("no filter") << "All" << -1 << false << "1 2 3 4 5 6 7";
        QTest::addRow("one source") << "Online" << -1 << false << "2 5 7";
        QTest::addRow("source matched exactly") << "online" << -1 << false << "";
        QTest::addRow("a source no order has") << "Deliveroo" << -1 << false << "";
        // The column is declared as int, so the enum is cast: the type of a streamed value has to
        // match its column.
        QTest::addRow("one service") << "All" << int(ServiceType::delivery) << false << "1 3 7";
        QTest::addRow("open only keeps pending to out for delivery") << "All" << -1 << true << "1 2 3 4";
        QTest::addRow("source and service") << "Online" << int(ServiceType::collection) << false << "2 5";
        // Traced through the sample: "Online" leaves 2 5 7, collection leaves 2 5, and open only
        // drops 5, which is complete.
        QTest::addRow("all three") << "Online" << int(ServiceType::collection) << true << "2";
        // The only takeaway order is 6, which is cancelled, so nothing is left.
        QTest::addRow("service and open only") << "All" << int(ServiceType::takeaway) << true << "";
    }

    void filters()
    {
        QFETCH(QString, source);
        QFETCH(int, service);
        QFETCH(bool, openOnly);
        QFETCH(QString, shown);
        OrderFilter filter;
        filter.source = source;
        // With -1 the service is left at its default, which filters nothing.
        if (service >= 0)
            filter.service = static_cast<ServiceType>(service);
        filter.openOnly = openOnly;
        QCOMPARE(ids(filterOrders(sample(), filter)), shown);
    }

    // Open covers the four statuses up to out for delivery; complete, cancelled and refunded are
    // closed. The open only filter rows above expect the same split.
    void openStatuses_data()
    {
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<bool>("open");
        QTest::addRow("pending") << OrderStatus::pending << true;
        QTest::addRow("accepted") << OrderStatus::accepted << true;
        QTest::addRow("food ready") << OrderStatus::foodReady << true;
        QTest::addRow("out for delivery") << OrderStatus::outForDelivery << true;
        QTest::addRow("complete") << OrderStatus::complete << false;
        QTest::addRow("cancelled") << OrderStatus::cancelled << false;
        QTest::addRow("refunded") << OrderStatus::refunded << false;
    }

    void openStatuses()
    {
        QFETCH(OrderStatus, status);
        QFETCH(bool, open);
        QCOMPARE(isOpenOrder(status), open);
    }

    // The source chips follow the loaded orders: first occurrence decides the order, "All" leads
    // and a source called "All" adds nothing.
    void sourceChips_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("chips");
        QTest::addRow("no orders") << texts({}) << texts({"All"});
        QTest::addRow("first occurrence order")
            << texts({"Online", "Local", "Online", "JustEat", "Local"})
            << texts({"All", "Online", "Local", "JustEat"});
        QTest::addRow("a source called All") << texts({"All", "Local", "All"}) << texts({"All", "Local"});
        QTest::addRow("case counts") << texts({"local", "Local"}) << texts({"All", "local", "Local"});
        // An empty source is not dropped: it gets a chip of its own, in its place by first
        // occurrence.
        QTest::addRow("empty source") << texts({"", "Local"}) << texts({"All", "", "Local"});
    }

    void sourceChips()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, chips);
        QList<OrderSummary> orders;
        // The list size before each append serves as id, giving 0, 1, 2 and so on. Service and
        // status are fixed, since the chips depend on the source alone.
        for (const QString &source : sources)
            orders.append(order(QString::number(orders.size()), source, ServiceType::delivery, OrderStatus::pending));
        QCOMPARE(sourceChipValues(orders), chips);
    }

    void sourceChipsFollowOrdersComingAndGoing()
    {
        QList<OrderSummary> orders = sample();
        QCOMPARE(sourceChipValues(orders), (texts({"All", "Local", "Online", "JustEat"})));
        // A newer order from a new source comes first in the list: its chip comes first too.
        orders.prepend(order(QStringLiteral("8"), QStringLiteral("UberEats"), ServiceType::delivery,
                             OrderStatus::pending));
        QCOMPARE(sourceChipValues(orders), (texts({"All", "UberEats", "Local", "Online", "JustEat"})));
        // The only JustEat order goes: so does its chip.
        orders.removeAt(3);
        QCOMPARE(sourceChipValues(orders), (texts({"All", "UberEats", "Local", "Online"})));
    }

    void statusColours_data()
    {
        QTest::addColumn<OrderStatus>("status");
        // Packed as alpha, red, green, blue from the top byte down, the form that rgba() returns;
        // the leading FF means fully opaque. Cancelled and refunded share one colour.
        QTest::addColumn<uint>("argb");
        QTest::addRow("pending") << OrderStatus::pending << 0xFFFB8C00u;
        QTest::addRow("accepted") << OrderStatus::accepted << 0xFF1E88E5u;
        QTest::addRow("food ready") << OrderStatus::foodReady << 0xFF8E24AAu;
        QTest::addRow("out for delivery") << OrderStatus::outForDelivery << 0xFF00897Bu;
        QTest::addRow("complete") << OrderStatus::complete << 0xFF3DB24Bu;
        QTest::addRow("cancelled") << OrderStatus::cancelled << 0xFFE53935u;
        QTest::addRow("refunded") << OrderStatus::refunded << 0xFFE53935u;
    }

    void statusColours()
    {
        QFETCH(OrderStatus, status);
        QFETCH(uint, argb);
        QCOMPARE(statusColor(status).rgba(), argb);
    }

    // The strings fix the order of the buttons too. Decline is in each row, Accept needs a pending
    // order, "Food is ready" an accepted one, and Complete is missing only where the order is
    // complete already.
    void statusButtons_data()
    {
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<QString>("buttons");
        QTest::addRow("pending") << OrderStatus::pending
                                 << "Decline->cancelled, Accept->accepted, Complete->complete";
        QTest::addRow("accepted") << OrderStatus::accepted
                                  << "Decline->cancelled, Food is ready->foodReady, Complete->complete";
        QTest::addRow("food ready") << OrderStatus::foodReady << "Decline->cancelled, Complete->complete";
        QTest::addRow("out for delivery") << OrderStatus::outForDelivery << "Decline->cancelled, Complete->complete";
        QTest::addRow("complete") << OrderStatus::complete << "Decline->cancelled";
        QTest::addRow("cancelled") << OrderStatus::cancelled << "Decline->cancelled, Complete->complete";
        QTest::addRow("refunded") << OrderStatus::refunded << "Decline->cancelled, Complete->complete";
    }

    void statusButtons()
    {
        QFETCH(OrderStatus, status);
        QFETCH(QString, buttons);
        const QList<StatusAction> actions = statusActions(status);
        QCOMPARE(labels(actions), buttons);
        for (const StatusAction &action : actions) {
            // The list of buttons and the yes or no answer come from two functions, which must
            // agree on every button offered.
            QVERIFY(offersStatusChange(status, action.target));
            // The colour follows the button's target but is not always that status's own colour:
            // Accept is 0xFF3DB24B, while an accepted order shows 0xFF1E88E5.
            const QRgb expected = action.target == OrderStatus::cancelled   ? 0xFFE53935u
                                  : action.target == OrderStatus::foodReady ? 0xFF8E24AAu
                                                                            : 0xFF3DB24Bu;
            QCOMPARE(action.color.rgba(), expected);
        }
        // Nothing leads to out for delivery or refunded.
        QVERIFY(!offersStatusChange(status, OrderStatus::outForDelivery));
        QVERIFY(!offersStatusChange(status, OrderStatus::refunded));
    }

    void lineText_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("name");
        QTest::addRow("two with a size") << 2.0 << "Large 14\"" << QStringLiteral("2\u00D7  ")
                                         << QStringLiteral("Pepperoni \u00B7 Large 14\"");
        QTest::addRow("one without a size") << 1.0 << "" << QStringLiteral("1\u00D7  ") << "Pepperoni";
        // Rounds to the nearest whole number, so 2.6 reads as 3; cutting off the fraction would
        // give 2.
        QTest::addRow("a fraction is rounded") << 2.6 << "" << QStringLiteral("3\u00D7  ") << "Pepperoni";
        QTest::addRow("a large count has no exponent") << 12000.0 << "" << QStringLiteral("12000\u00D7  ")
                                                       << "Pepperoni";
        // Converting NaN to an integer is undefined in C++, so it needs an answer of its own
        // before any such step: it reads as 0.
        QTest::addRow("not a number") << qQNaN() << "" << QStringLiteral("0\u00D7  ") << "Pepperoni";
        // Rounding -0.2 as a double gives negative zero, which can print as "-0"; the text must
        // have no minus sign.
        QTest::addRow("rounds to zero") << -0.2 << "" << QStringLiteral("0\u00D7  ") << "Pepperoni";
    }

    // The name is the same in each row, so only the size decides the second text: it follows after
    // a middle dot, and an empty size leaves the bare name without a separator.
    void lineText()
    {
        QFETCH(double, qty);
        QFETCH(QString, size);
        QFETCH(QString, quantity);
        QFETCH(QString, name);
        OrderLineSummary line;
        line.qty = qty;
        line.name = QStringLiteral("Pepperoni");
        line.size = size;
        QCOMPARE(orderLineQuantity(line.qty), quantity);
        QCOMPARE(orderLineName(line), name);
    }

    void orderTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("created");
        // The day 31 cannot be taken for a month and 21:40 needs a 24-hour clock, so swapped date
        // parts or a 12-hour format would fail here. In the "fa" row the words change, but the
        // digits, the date format and the payment method stay as they are.
        QTest::addRow("en") << "en" << "Order #1042" << QStringLiteral("Created: 31/12/2026 21:40  \u00B7  Payment: Card");
        QTest::addRow("fa") << "fa" << QStringLiteral("سفارش #1042")
                            << QStringLiteral("تاریخ ایجاد: 31/12/2026 21:40  \u00B7  پرداخت: Card");
    }

    void orderTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, created);
        // Set before the texts are built, as they are made in the language current at the time of
        // the call.
        Strings::setCurrentLocale(locale);
        OrderSummary o = order(QStringLiteral("demo-1042"), QStringLiteral("Local"), ServiceType::delivery,
                               OrderStatus::pending);
        // Differs from the id "demo-1042", so a text built from the id instead of the number would
        // fail.
        o.number = QStringLiteral("1042");
        o.customerName = QStringLiteral("Eleanor Whitcombe");
        o.paymentMethod = QStringLiteral("Card");
        o.time = QDateTime(QDate(2026, 12, 31), QTime(21, 40));
        QCOMPARE(orderViewerTitle(o.number), title);
        QCOMPARE(orderCreatedLine(o), created);
        // The row's number and title are the same in every language.
        QCOMPARE(orderNumberText(o.number), QStringLiteral("#1042"));
        QCOMPARE(orderTileTitle(o), QStringLiteral("#1042  \u00B7  Eleanor Whitcombe"));
    }

    void noteLine()
    {
        // No note gives an empty line, without the icon that leads a real note.
        QCOMPARE(orderNoteLine(QString()), QString());
        QCOMPARE(orderNoteLine(QStringLiteral("Ring twice")), QStringLiteral("\U0001F4DD Ring twice"));
    }

    void tableBreakpoint_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("table");
        QTest::addRow("999") << 999.0 << false;
        // Guards against rounding the width: 999.5 would round up to 1000 and show the table too
        // early. The limit itself, 1000, counts as wide enough.
        QTest::addRow("999.5") << 999.5 << false;
        QTest::addRow("1000") << 1000.0 << true;
    }

    void tableBreakpoint()
    {
        QFETCH(double, width);
        QFETCH(bool, table);
        QCOMPARE(showsOrdersTable(width), table);
    }
};

// Runs with a QCoreApplication and needs no display, which is enough because the functions only
// compute values, texts and colours. A test that creates a window or widget here would need
// QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestOrdersLogic)
#include "tst_orders_logic.moc"
