/*
 * Runs the sales report page inside the demo terminal and checks what it shows: the figures, the
 * source and type charts, the top items, the switch between side-by-side and stacked charts, and
 * the mirrored layout for Persian. Each test builds its own Report and opens the page through the
 * operator menu; most then swap in a known list of orders with load(), so the expected sums can be
 * worked out by hand. Items are found by name, with chart rows, bars and amounts numbered from 0,
 * and are judged by their text or by their rectangle in scene coordinates.
 */
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QQuickItem>
#include <QTest>

using namespace testsupport;

namespace {

// Reads the literal as UTF-8, which the "£" signs and the Persian title need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The id doubles as the order number, and the total is set apart from the lines: nothing here
// makes the two agree, so a test can give two Colas and a total of 10 without pricing them.
OrderSummary order(const char *id, OrderStatus status, const char *source, ServiceType service, double total,
                   const QList<OrderLineSummary> &lines = {})
{
    OrderSummary o;
    o.id = QString::fromUtf8(id);
    o.number = o.id;
    o.status = status;
    o.source = QString::fromUtf8(source);
    o.service = service;
    o.total = total;
    o.lines = lines;
    return o;
}

OrderLineSummary line(double qty, const QString &name)
{
    OrderLineSummary l;
    l.qty = qty;
    l.name = name;
    return l;
}

OrderLineSummary line(double qty, const char *name)
{
    return line(qty, QString::fromUtf8(name));
}


// The terminal in demo mode with the sales report open over the shell.
struct Report
{
    ScreenFixture screen;

    // Starts the demo but leaves the report closed, so a test can still change the configuration
    // before open(), as the Persian test does with the locale.
    explicit Report(QSize size = QSize(1280, 900))
        : screen(size)
    {
        screen.startDemo();
    }

    void open()
    {
        QMetaObject::invokeMethod(screen.find(s("operatorMenu")), "open");
        // The menu must be fully open before its item is tapped.
        QVERIFY(QTest::qWaitFor([this] { return screen.isOpened(s("operatorMenu")); }));
        QVERIFY(screen.tap(s("reportsItem")));
        // Taps wait until the menu has gone: while it closes it still takes presses.
        QVERIFY(QTest::qWaitFor([this] { return screen.isAtRest(s("reportsPage")) && screen.isClosed(s("operatorMenu")); }));
    }

    // Orders as a reload would bring them.
    void load(QList<OrderSummary> orders)
    {
        screen.state().data().setOrders(std::move(orders));
        // Flushed here so that the checks after load() read a page that has taken in the new
        // orders.
        screen.flush();
    }

    // A missing item reads as an empty string, so a wrong name fails the comparison instead of
    // dereferencing null.
    QString text(const QString &name) const
    {
        QObject *object = screen.find(name);
        return object ? object->property("text").toString() : QString();
    }
    QString text(const char *name) const { return text(s(name)); }
    // Scene coordinates let items with different parents be compared. A missing item gives an
    // empty rectangle.
    QRectF sceneRect(const char *name) const
    {
        QQuickItem *item = screen.item(s(name));
        return item ? QRectF(item->mapToScene(QPointF(0, 0)), item->size()) : QRectF();
    }
    // The label of a chart row: its first child.
    QString rowLabel(const QString &rowName) const
    {
        QQuickItem *row = screen.item(rowName);
        return row ? row->childItems().first()->property("text").toString() : QString();
    }
};

} // namespace

class TestReportsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list is emptied under an open report, so the demo figures have to go. With 0 orders the
    // average must still read £0.00, although there is nothing to divide by.
    void emptySession()
    {
        Report report;
        report.open();
        report.load({});
        QCOMPARE(report.text("reportsTitle"), s("Sales overview"));
        QCOMPARE(report.text("ordersTodayValue"), s("0"));
        QCOMPARE(report.text("salesTodayValue"), s("£0.00"));
        QCOMPARE(report.text("averageOrderValue"), s("£0.00"));
        for (const char *empty : {"sourceEmpty", "typeEmpty", "topItemsEmpty"}) {
            QVERIFY2(report.screen.isShown(s(empty)), empty);
            QCOMPARE(report.text(empty), s("No items yet"));
        }
        QVERIFY(report.screen.tap(s("reportsBack")));
        // Retried, because the page may need some time to leave after the tap.
        QTRY_VERIFY(!report.screen.isShown(s("reportsPage")));
    }

    // Refunded and cancelled orders are in no figure, chart or item count.
    void leftOutOrders()
    {
        Report report;
        report.open();
        // Orders 1 and 3 count: 10 + 30 = £40.00 over 2 orders, an average of £20.00, and 2 + 1 =
        // 3 Colas. A pending order therefore counts like a complete one.
        report.load({order("1", OrderStatus::complete, "Online", ServiceType::delivery, 10, {line(2, "Cola")}),
                     order("2", OrderStatus::refunded, "Phone", ServiceType::takeaway, 20, {line(5, "Wings")}),
                     order("3", OrderStatus::pending, "Local", ServiceType::collection, 30, {line(1, "Cola")}),
                     order("4", OrderStatus::cancelled, "Kiosk", ServiceType::dineIn, 50, {line(9, "Chips")})});
        QCOMPARE(report.text("ordersTodayValue"), s("2"));
        QCOMPARE(report.text("salesTodayValue"), s("£40.00"));
        QCOMPARE(report.text("averageOrderValue"), s("£20.00"));
        QCOMPARE(report.rowLabel(s("sourceRow0")), s("Online"));
        QCOMPARE(report.rowLabel(s("sourceRow1")), s("Local"));
        // A left-out order's source gets no row at all, not a row with £0.00.
        QVERIFY(!report.screen.item(s("sourceRow2")));
        QCOMPARE(report.text("sourceAmount1"), s("£30.00"));
        QCOMPARE(report.rowLabel(s("topItem0")), s("Cola"));
        QCOMPARE(report.text("topItem0Sold"), s("3 sold"));
        QVERIFY(!report.screen.item(s("topItem1")));
        QVERIFY(!report.screen.isShown(s("topItemsEmpty")));
    }

    // A status change reloads the orders through the data source; the open report follows it.
    void followsReloads()
    {
        Report report;
        report.open();
        // Read from the page, so the test does not depend on how many orders the demo brings.
        const int before = report.text("ordersTodayValue").toInt();
        QVERIFY(before > 0);
        OrderSummary counted;
        // Ends with a copy of the last complete order, which stays valid when the reload replaces
        // the list.
        for (const OrderSummary &each : report.screen.state().orders()) {
            if (each.status == OrderStatus::complete)
                counted = each;
        }
        QVERIFY(!counted.id.isEmpty());
        QVERIFY(await(report.screen.state().setOrderStatus(counted, OrderStatus::refunded)).ok());
        report.screen.flush();
        QCOMPARE(report.text("ordersTodayValue").toInt(), before - 1);
    }

    // Bars are as long as their share of the largest amount: "Online" £20 half of "Local" £40.
    void barsAreProportional()
    {
        Report report;
        report.open();
        // Rows keep the order in which their source first appears, not the order of size: "Online"
        // comes first with 12 + 8 = £20, then "Local" with £40.
        report.load({order("1", OrderStatus::complete, "Online", ServiceType::delivery, 12),
                     order("2", OrderStatus::complete, "Local", ServiceType::delivery, 40),
                     order("3", OrderStatus::complete, "Online", ServiceType::delivery, 8)});
        QCOMPARE(report.text("sourceAmount0"), s("£20.00"));
        QCOMPARE(report.text("sourceAmount1"), s("£40.00"));
        const QRectF online = report.sceneRect("sourceBar0");
        const QRectF local = report.sceneRect("sourceBar1");
        // Makes sure the bar has a real length; two bars of width 0 would pass the next check.
        QVERIFY(local.width() > 100);
        QCOMPARE(qRound(online.width() * 2), qRound(local.width()));
        // One service type: its bar fills the area.
        QCOMPARE(report.rowLabel(s("typeRow0")), s("Delivery"));
    }

    // A negative total draws no bar, and nothing of its row leaves the chart.
    void negativeAmountsKeepTheLayout()
    {
        Report report(QSize(480, 860));
        report.open();
        report.load({order("1", OrderStatus::complete, "Refund desk", ServiceType::delivery, -1234.5),
                     order("2", OrderStatus::complete, "Local", ServiceType::delivery, 10)});
        QVERIFY(!report.screen.isShown(s("sourceBar0")));
        QVERIFY(report.screen.isShown(s("sourceBar1")));
        QCOMPARE(report.text("sourceAmount0"), s("-£1,234.50"));
        const QRectF chart = report.sceneRect("sourceChart");
        // sourceBar0 is left out because it is hidden. A missing part fails as well, since
        // contains() is false for an empty rectangle.
        for (const char *name : {"sourceRow0", "sourceAmount0", "sourceBar1", "sourceAmount1"}) {
            const QRectF part = report.sceneRect(name);
            QVERIFY2(chart.contains(part), name);
        }
    }

    // Side by side only when more than 800 is available: the page less its padding of 8 each side.
    void chartsBreakAt800_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("sideBySide");
        // 817 - 16 = 801 is just over the limit, while 816 - 16 = 800 is exactly on it and still
        // stacks.
        QTest::addRow("801 available") << 817 << true;
        QTest::addRow("800 available") << 816 << false;
        QTest::addRow("narrow") << 480 << false;
        QTest::addRow("wide") << 1920 << true;
    }

    void chartsBreakAt800()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, sideBySide);
        Report report(QSize(windowWidth, 900));
        report.open();
        const QRectF source = report.sceneRect("sourceChart");
        const QRectF type = report.sceneRect("typeChart");
        // Side by side means equal tops; stacked means the type chart starts at or below the
        // bottom of the source chart. Both are checked, so an overlap fails either way.
        QCOMPARE(qFuzzyCompare(source.top(), type.top()), sideBySide);
        QCOMPARE(type.top() >= source.bottom(), !sideBySide);
        QCOMPARE(qRound(source.width()), sideBySide ? qRound((windowWidth - 16) / 2.0) : windowWidth - 16);
    }

    // Titles and figure labels are translated; the type chart's service labels and " sold" are not.
    void farsiKeepsServiceLabelsAndSold()
    {
        Report report;
        // Set before open(), so the page is opened in Persian.
        report.screen.config().setLocaleCode(s("fa"));
        report.open();
        report.load({order("1", OrderStatus::complete, "Online", ServiceType::takeaway, 10, {line(2, "Cola")}),
                     order("2", OrderStatus::complete, "Online", ServiceType::dineIn, 10)});
        QCOMPARE(report.text("reportsTitle"), s("نمای کلی فروش"));
        QCOMPARE(report.rowLabel(s("typeRow0")), s("Takeaway"));
        QCOMPARE(report.rowLabel(s("typeRow1")), s("Dine-in"));
        QCOMPARE(report.text("topItem0Sold"), s("2 sold"));
        // Right to left: the back arrow at the right end, bars growing from the right.
        QVERIFY(report.sceneRect("reportsBack").left() > report.screen.window()->width() / 2);
        const QRectF row = report.sceneRect("typeRow0");
        const QRectF bar = report.sceneRect("typeBar0");
        // Both types total £10, so this bar has its full length. It must start 110 in from the
        // row's right end and stay clear of the 80 + 8 at the left, give or take a pixel.
        QVERIFY(qAbs(bar.right() - (row.right() - 110)) < 1);
        QVERIFY(bar.left() >= row.left() + 80 + 8 - 1);
    }
};

QTEST_MAIN(TestReportsScreens)
#include "tst_reports_screens.moc"
