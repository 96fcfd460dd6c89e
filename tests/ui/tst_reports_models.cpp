/*
 * Checks the report models on top of a live SessionData: a test sets orders on the session, then
 * reads the formatted texts and the three row lists from the report. Nothing asks the report to
 * refresh, so the tests also prove that it follows the session's changes by itself. Each test
 * builds its own Fixture and shares no state with the others. Signal spies separate rows updated
 * in place from rows removed, inserted or reset.
 */
#include "state/session_data.h"
#include "ui/reports/reports_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// The caller picks the id, so that a reload can send the same order again under the same id.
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

// Takes names built at run time; string literals pick the const char * overload, which decodes
// them as UTF-8 and calls this one.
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

QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList out;
    for (const char *text : utf8)
        out << QString::fromUtf8(text);
    return out;
}

// "label|value|fraction" for every row, so a case reads like the screen.
QStringList rowsOf(const ReportRowsModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        out << model.data(index, ReportRowsModel::LabelRole).toString() + QLatin1Char('|') +
                   model.data(index, ReportRowsModel::ValueTextRole).toString() + QLatin1Char('|') +
                   QString::number(model.data(index, ReportRowsModel::FractionRole).toDouble());
    }
    return out;
}

// A session's data with the report over it; every change of the three lists is checked against
// the item-model rules.
struct Fixture
{
    // Member order matters. The report is destroyed before the session it points to, and the
    // testers, which need the report's lists when they are built, come after it and go first.
    SessionData session;
    ReportsModel report;
    // In QtTest mode a broken model rule is reported as a failure of the running test.
    QAbstractItemModelTester sourceTester{report.bySource(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester typeTester{report.byType(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester itemsTester{report.topItems(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    // The session is attached after the testers exist, so they watch the very first fill as well.
    Fixture() { report.setSession(&session); }
};

} // namespace

class TestReportsModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptySession()
    {
        Fixture f;
        // With no orders set, the texts must be formatted zeros and not blanks.
        QCOMPARE(f.report.orderCountText(), QStringLiteral("0"));
        QCOMPARE(f.report.salesText(), QStringLiteral("£0.00"));
        QCOMPARE(f.report.averageText(), QStringLiteral("£0.00"));
        QCOMPARE(f.report.bySource()->count(), 0);
        QCOMPARE(f.report.byType()->count(), 0);
        QCOMPARE(f.report.topItems()->count(), 0);
    }

    void figuresAndRows()
    {
        Fixture f;
        f.session.setOrders({
            order("1", OrderStatus::complete, "Online", ServiceType::delivery, 12, {line(2, "Margherita")}),
            order("2", OrderStatus::pending, "Local", ServiceType::collection, 40, {line(1, "Cola"), line(1, "Margherita")}),
            order("3", OrderStatus::accepted, "Online", ServiceType::delivery, 8, {line(3, "Cola")}),
            order("4", OrderStatus::refunded, "Phone", ServiceType::takeaway, 20, {line(9, "Wings")}),
            order("5", OrderStatus::cancelled, "Phone", ServiceType::dineIn, 50, {line(9, "Wings")}),
        });
        // Orders 4 and 5 are left out: 12 + 40 + 8 = 60 over 3 orders gives an average of 20.
        QCOMPARE(f.report.orderCountText(), QStringLiteral("3"));
        QCOMPARE(f.report.salesText(), QStringLiteral("£60.00"));
        QCOMPARE(f.report.averageText(), QStringLiteral("£20.00"));
        // "Online" first, with a bar half as long as that of "Local".
        QCOMPARE(rowsOf(*f.report.bySource()), texts({"Online|£20.00|0.5", "Local|£40.00|1"}));
        QCOMPARE(rowsOf(*f.report.byType()), texts({"Delivery|£20.00|0.5", "Collection|£40.00|1"}));
        // Items are ranked by quantity, so Cola with 1 + 3 = 4 passes Margherita with 2 + 1 = 3,
        // though Margherita was seen first. Wings would lead with 18 if refunded and cancelled
        // orders counted.
        QCOMPARE(rowsOf(*f.report.topItems()), texts({"Cola|4 sold|0", "Margherita|3 sold|0"}));
    }

    void negativeAmountsDrawNoBar()
    {
        Fixture f;
        f.session.setOrders({order("1", OrderStatus::complete, "Online", ServiceType::delivery, -5),
                             order("2", OrderStatus::complete, "Local", ServiceType::delivery, 0)});
        // The largest amount is 0, so neither row gets a bar. The minus sign goes before the pound
        // sign.
        QCOMPARE(rowsOf(*f.report.bySource()), texts({"Online|-£5.00|0", "Local|£0.00|0"}));
        // The order with total 0 still counts: -5 / 2 = -2.5.
        QCOMPARE(f.report.averageText(), QStringLiteral("-£2.50"));
    }

    // A reload changes rows in place: kept labels are not removed and inserted again.
    void followsReloadsRowByRow()
    {
        Fixture f;
        f.session.setOrders({order("1", OrderStatus::complete, "Online", ServiceType::delivery, 10),
                             order("2", OrderStatus::complete, "Local", ServiceType::delivery, 20)});
        // The spies are created after the first setOrders, so the rows inserted by that fill are
        // not counted.
        QSignalSpy changed(&f.report, &ReportsModel::changed);
        QSignalSpy removed(f.report.bySource(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(f.report.bySource(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(f.report.bySource(), &QAbstractItemModel::modelReset);
        QSignalSpy dataChanged(f.report.bySource(), &QAbstractItemModel::dataChanged);

        f.session.setOrders({order("1", OrderStatus::complete, "Online", ServiceType::delivery, 10),
                             order("2", OrderStatus::complete, "Local", ServiceType::delivery, 20),
                             order("3", OrderStatus::complete, "Local", ServiceType::delivery, 20)});
        // One setOrders call must give one changed signal, however many figures and rows it
        // touches.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.report.orderCountText(), QStringLiteral("3"));
        // Online still has £10.00, but Local grew from 20 to 40, so Online's bar shrinks from 10 /
        // 20 = 0.5 to 10 / 40 = 0.25. A row's fraction can change when its own amount does not.
        QCOMPARE(rowsOf(*f.report.bySource()), texts({"Online|£10.00|0.25", "Local|£40.00|1"}));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 0);
        // The check is for at least one signal because the model may report the changed rows
        // together or one by one.
        QVERIFY(dataChanged.count() >= 1);

        // The refund of the only "Online" order takes its row away.
        f.session.setOrders({order("1", OrderStatus::refunded, "Online", ServiceType::delivery, 10),
                             order("2", OrderStatus::complete, "Local", ServiceType::delivery, 20),
                             order("3", OrderStatus::complete, "Local", ServiceType::delivery, 20)});
        QCOMPARE(rowsOf(*f.report.bySource()), texts({"Local|£40.00|1"}));
        // The spy keeps its count across reloads; it stood at 0 above, so this one removal belongs
        // to the refund.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
    }

    // The report reads only orders: a reloaded menu or floor plan does not recompute it.
    void onlyOrdersRecompute()
    {
        Fixture f;
        // The Fixture has already attached the session by now, so a signal sent during that step
        // is not counted.
        QSignalSpy changed(&f.report, &ReportsModel::changed);
        f.session.setTables({});
        f.session.setCatalog({});
        f.session.setBusy(true);
        QCOMPARE(changed.count(), 0);
        // The report had no orders before and has none after, yet changed is still expected: the
        // signal follows the reload, not a difference in the figures.
        f.session.setOrders({});
        QCOMPARE(changed.count(), 1);
    }

    void tenItemsShowEight()
    {
        Fixture f;
        QList<OrderLineSummary> lines;
        // Each quantity equals the number in the item's name, so the expected ranking can be read
        // from the names: 10 down to 3, with 1 and 2 cut off.
        for (int i = 1; i <= 10; ++i)
            lines << line(i, QStringLiteral("Item %1").arg(i));
        f.session.setOrders({order("1", OrderStatus::complete, "Local", ServiceType::delivery, 1, lines)});
        QCOMPARE(f.report.topItems()->count(), 8);
        QCOMPARE(rowsOf(*f.report.topItems()).first(), QStringLiteral("Item 10|10 sold|0"));
        QCOMPARE(rowsOf(*f.report.topItems()).last(), QStringLiteral("Item 3|3 sold|0"));
    }
};

// No window is needed, since the tests read the models directly and not through a view.
QTEST_GUILESS_MAIN(TestReportsModels)
#include "tst_reports_models.moc"
