/*
 * Checks the models behind the orders screens, with no window involved. Most cases build an
 * OrdersFixture, whose session holds five fixed orders, then act on the model's filters or give
 * the session a new order list, and compare the ids, chips and signals that result. A new list
 * goes to the session alone, and the attached model has to follow without a further call. The
 * viewer model is handed a single order directly; its last case also connects it to an AppState
 * running the demo, so that a status change goes through the state and comes back in its orders.
 */
#include "l10n/strings.h"
#include "state/app_state.h"
#include "state/session_data.h"
#include "support/test_config.h"
#include "support/test_support.h"
#include "ui/orders/orders_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>

using namespace testsupport;

namespace {

// A list of texts from plain literals.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Builds a record from fixed values, with nothing random or read from a clock, so two calls with
// the same arguments fill in the same content. The id doubles as the number; a case that must tell
// the two apart sets the number itself.
OrderSummary order(const QString &id, const QString &source, ServiceType service, OrderStatus status)
{
    OrderSummary o;
    o.id = id;
    o.number = id;
    o.source = source;
    o.service = service;
    o.status = status;
    o.customerName = QStringLiteral("Customer ") + id;
    o.total = 10;
    return o;
}

// Order n sits in row n - 1. Local and Online occur twice and JustEat once; delivery and
// collection occur twice, dine-in once and takeaway not at all. Orders 1 to 3 count as open, 4 and
// 5 do not. The expected ids in the filter table and the indexes 2 and 4 in the reload cases rest
// on this, so a change here means changing them too.
QList<OrderSummary> sample()
{
    return {
        order(QStringLiteral("1"), QStringLiteral("Local"), ServiceType::delivery, OrderStatus::pending),
        order(QStringLiteral("2"), QStringLiteral("Online"), ServiceType::collection, OrderStatus::accepted),
        order(QStringLiteral("3"), QStringLiteral("JustEat"), ServiceType::delivery, OrderStatus::foodReady),
        order(QStringLiteral("4"), QStringLiteral("Local"), ServiceType::dineIn, OrderStatus::complete),
        order(QStringLiteral("5"), QStringLiteral("Online"), ServiceType::collection, OrderStatus::cancelled),
    };
}

// Reads the ids through data(), as a view would, so one string checks both content and order: "2
// 5" means two rows with order 2 on top. No rows give an empty string.
QString shownIds(const OrderListModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), OrderListModel::OrderIdRole).toString());
    return ids.join(QLatin1Char(' '));
}

// Compares the chips' "value"; the translated "label" is checked in the language case.
QStringList chipValues(const OrdersModel &model)
{
    QStringList values;
    for (const QVariant &chip : model.sourceChips())
        values.append(chip.toMap().value(QStringLiteral("value")).toString());
    return values;
}

// An orders screen's model on session data the test fills by hand; every change of the list is
// checked against the item-model rules.
struct OrdersFixture
{
    // The order of these members matters: the model is given the session's address and the tester
    // is built on model.orders(). Each must come after what it uses, and is then destroyed before
    // it.
    SessionData session;
    OrdersModel model;
    // In QtTest mode a broken model rule fails the running case. The tester exists before the
    // constructor body runs, so it watches the first fill as well.
    QAbstractItemModelTester tester{model.orders(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    // The orders are in the session before it is attached, so setSession() itself has to fill the
    // list. Spies that a case creates afterwards do not count this first fill.
    OrdersFixture()
    {
        session.setOrders(sample());
        model.setSession(&session);
    }
};

} // namespace

// Each case builds its own models, so none depends on what another left behind except for the
// static locale, which cleanup() puts back.
class TestOrdersModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each case and each table row, also after a failed one, so the Farsi
    // of the language case cannot reach the English texts compared elsewhere.
    void cleanup() { Strings::setCurrentLocale(QStringLiteral("en")); }

    // The unfiltered state is source "All", service -1 and open-only off. Source chips follow the
    // first occurrence in the list, and a repeated source gives one chip. The service chips do not
    // depend on the orders: Takeaway is there although no sample order has it.
    void showsEveryOrderAtFirst()
    {
        OrdersFixture f;
        QCOMPARE(shownIds(*f.model.orders()), QStringLiteral("1 2 3 4 5"));
        QCOMPARE(f.model.sourceFilter(), QStringLiteral("All"));
        QCOMPARE(f.model.serviceFilter(), -1);
        QVERIFY(!f.model.openOnly());
        QCOMPARE(chipValues(f.model), (texts({"All", "Local", "Online", "JustEat"})));
        QCOMPARE(f.model.serviceChips(), (texts({"Delivery", "Collection", "Dine-in", "Takeaway"})));
    }

    // A reload in which one order changed its status redraws that row only: no reset, no rows
    // inserted or removed, one dataChanged for exactly that row.
    void reloadWithOneChangeRedrawsThatRowOnly()
    {
        OrdersFixture f;
        OrderListModel &rows = *f.model.orders();
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

        QList<OrderSummary> reloaded = sample(); // new records, equal content
        // Index 2 is order 3, which goes from food ready to complete.
        reloaded[2].status = OrderStatus::complete;
        f.session.setOrders(reloaded);

        QCOMPARE(reset.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(changed.count(), 1);
        // The first two arguments of dataChanged are the top-left and bottom-right index, so row 2
        // in both means a range of one row.
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 2);
        QCOMPARE(rows.data(rows.index(2), OrderListModel::StatusTextRole).toString(), QStringLiteral("Complete"));
        // rgba() packs the colour as 0xAARRGGBB, so the leading FF also requires full opacity.
        QCOMPARE(rows.data(rows.index(2), OrderListModel::StatusColorRole).value<QColor>().rgba(), 0xFF3DB24Bu);
    }

    // A new order at the top is one insertion; the rows under it stay as they were.
    void newOrderIsInsertedAtTheTop()
    {
        OrdersFixture f;
        QSignalSpy inserted(f.model.orders(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(f.model.orders(), &QAbstractItemModel::dataChanged);
        QList<OrderSummary> reloaded = sample();
        // Neither UberEats nor takeaway occurs in the sample, so this order brings a new chip too.
        // The chip comes right after "All" because its order is now the first.
        reloaded.prepend(order(QStringLiteral("6"), QStringLiteral("UberEats"), ServiceType::takeaway,
                               OrderStatus::pending));
        f.session.setOrders(reloaded);
        QCOMPARE(inserted.count(), 1);
        // Shows that old rows are recognised wherever they move to. A comparison by position would
        // find order 6 where order 1 was and redraw the rows.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(shownIds(*f.model.orders()), QStringLiteral("6 1 2 3 4 5"));
        QCOMPARE(chipValues(f.model), (texts({"All", "UberEats", "Local", "Online", "JustEat"})));
    }

    // serviceTaps are the service chips tapped one after another: 0 delivery, 1 collection, 2
    // dine-in, 3 takeaway. serviceFilter is the value expected at the end, where -1 means no
    // service, and shown lists the expected ids in row order.
    void filterTaps_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("serviceTaps");
        QTest::addColumn<bool>("openOnly");
        QTest::addColumn<int>("serviceFilter");
        QTest::addColumn<QString>("shown");
        QTest::addRow("a source") << "Online" << QList<int>{} << false << -1 << "2 5";
        QTest::addRow("a service") << "All" << QList<int>{0} << false << 0 << "1 3";
        // The second tap finds 0 already selected and goes back to -1, so all five orders show
        // again.
        QTest::addRow("a service tapped twice is off again") << "All" << QList<int>{0, 0} << false << -1
                                                             << "1 2 3 4 5";
        QTest::addRow("another service replaces the first") << "All" << QList<int>{0, 1} << false << 1 << "2 5";
        QTest::addRow("source and service") << "Online" << QList<int>{1} << false << 1 << "2 5";
        // Order 4 is complete and order 5 cancelled, so both drop out; order 3 is food ready and
        // still counts as open.
        QTest::addRow("open only") << "All" << QList<int>{} << true << -1 << "1 2 3";
        // Online and collection leave orders 2 and 5; 5 is cancelled, so open-only leaves 2.
        QTest::addRow("all three") << "Online" << QList<int>{1} << true << 1 << "2";
        // Neither 7 nor -1 names a service. Both must leave the filter at -1 instead of selecting
        // something no order matches.
        QTest::addRow("out of range service ignored") << "All" << QList<int>{7, -1} << false << -1 << "1 2 3 4 5";
    }

    void filterTaps()
    {
        QFETCH(QString, source);
        QFETCH(QList<int>, serviceTaps);
        QFETCH(bool, openOnly);
        QFETCH(int, serviceFilter);
        QFETCH(QString, shown);
        OrdersFixture f;
        // Filters have to insert and remove rows. A reset would make an attached view drop its
        // delegates and build them anew.
        QSignalSpy reset(f.model.orders(), &QAbstractItemModel::modelReset);
        f.model.selectSource(source);
        for (int service : serviceTaps)
            f.model.toggleService(service);
        f.model.setOpenOnly(openOnly);
        QCOMPARE(f.model.sourceFilter(), source);
        QCOMPARE(f.model.serviceFilter(), serviceFilter);
        QCOMPARE(shownIds(*f.model.orders()), shown);
        QCOMPARE(reset.count(), 0);
    }

    // Tapping the selected source chip keeps it selected.
    void selectedSourceStaysSelected()
    {
        OrdersFixture f;
        QSignalSpy filterChanged(&f.model, &OrdersModel::filterChanged);
        f.model.selectSource(QStringLiteral("Local"));
        // Unlike a service chip, which a second tap turns off. The repeated tap changes nothing,
        // so it must not emit filterChanged either, and the count stays at 1.
        f.model.selectSource(QStringLiteral("Local"));
        QCOMPARE(f.model.sourceFilter(), QStringLiteral("Local"));
        QCOMPARE(filterChanged.count(), 1);
        f.model.selectSource(QStringLiteral("All"));
        QCOMPARE(shownIds(*f.model.orders()), QStringLiteral("1 2 3 4 5"));
    }

    // A reload that takes away every order of the chosen source takes its chip away too, but the
    // filter keeps its value: the list stays empty until another source is chosen.
    void sourceThatDisappearsKeepsTheFilter()
    {
        OrdersFixture f;
        f.model.selectSource(QStringLiteral("JustEat"));
        QCOMPARE(shownIds(*f.model.orders()), QStringLiteral("3"));
        QList<OrderSummary> reloaded = sample();
        // Index 2 is the one JustEat order, so no other order keeps the chip.
        reloaded.removeAt(2);
        f.session.setOrders(reloaded);
        QCOMPARE(chipValues(f.model), (texts({"All", "Local", "Online"})));
        QCOMPARE(f.model.sourceFilter(), QStringLiteral("JustEat"));
        QCOMPARE(f.model.orders()->count(), 0);
        // The order comes back: so do its chip and its row.
        f.session.setOrders(sample());
        // Nothing has selected JustEat again, so the row shows because the kept filter was applied
        // to the new list.
        QCOMPARE(shownIds(*f.model.orders()), QStringLiteral("3"));
    }

    // Collection with open-only shows just order 2 at first, as 5 is cancelled. The reload makes 5
    // pending, so "2 5" shows both that the filters were kept and that the new status was run
    // through them.
    void filtersSurviveReloads()
    {
        OrdersFixture f;
        f.model.toggleService(1);
        f.model.setOpenOnly(true);
        QList<OrderSummary> reloaded = sample();
        reloaded[4].status = OrderStatus::pending; // order 5 is open again
        f.session.setOrders(reloaded);
        QCOMPARE(shownIds(*f.model.orders()), QStringLiteral("2 5"));
    }

    // Does without the fixture, because the session must be empty when the model is attached. The
    // "All" chip does not come from an order, so it is there even now.
    void noOrdersLeavesOnlyTheAllChip()
    {
        SessionData session;
        OrdersModel model;
        model.setSession(&session);
        QCOMPARE(chipValues(model), QStringList{QStringLiteral("All")});
        QCOMPARE(model.orders()->count(), 0);
    }

    // Another language redraws the rows' translated texts in place; the status stays English.
    void languageChangeRedrawsInPlace()
    {
        OrdersFixture f;
        OrderListModel &rows = *f.model.orders();
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy chips(&f.model, &OrdersModel::sourceChipsChanged);
        Strings::setCurrentLocale(QStringLiteral("fa"));
        // The locale is switched before the revision is raised, so a view that reads the rows on
        // dataChanged already gets the new texts.
        f.model.setRevision(1);
        QCOMPARE(reset.count(), 0);
        // One signal covers the whole list, not one for each of the five rows.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(chips.count(), 1);
        QCOMPARE(rows.data(rows.index(0), OrderListModel::ServiceTextRole).toString(), QStringLiteral("ارسال"));
        QCOMPARE(rows.data(rows.index(0), OrderListModel::StatusTextRole).toString(), QStringLiteral("Pending"));
        QCOMPARE(f.model.sourceChips().first().toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("همه"));
        // A source's name comes from the order and is not translated, unlike the word "All" in the
        // chip before it.
        QCOMPARE(f.model.sourceChips().at(1).toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Local"));
        QCOMPARE(f.model.serviceChips().at(2), QStringLiteral("سالن"));
    }

    // Id and number differ here, unlike in order(), so a role that mixed them up would show. The
    // values also need padding: 9:05 must become "09:05" and 46.5 "£46.50".
    void rowTexts()
    {
        SessionData session;
        OrderSummary o = order(QStringLiteral("demo-1042"), QStringLiteral("Local"), ServiceType::dineIn,
                               OrderStatus::foodReady);
        o.number = QStringLiteral("1042");
        o.customerName = QStringLiteral("Table 4");
        o.phone = QStringLiteral("07700 900142");
        o.paymentMethod = QStringLiteral("Cash");
        o.total = 46.5;
        o.time = QDateTime(QDate(2026, 1, 2), QTime(9, 5));
        session.setOrders({o});
        OrdersModel model;
        model.setSession(&session);
        const OrderListModel &rows = *model.orders();
        const QModelIndex first = rows.index(0);
        QCOMPARE(rows.data(first, OrderListModel::OrderIdRole).toString(), QStringLiteral("demo-1042"));
        QCOMPARE(rows.data(first, OrderListModel::NumberTextRole).toString(), QStringLiteral("#1042"));
        QCOMPARE(rows.data(first, OrderListModel::TitleRole).toString(), QStringLiteral("#1042  \u00B7  Table 4"));
        QCOMPARE(rows.data(first, OrderListModel::TimeTextRole).toString(), QStringLiteral("09:05"));
        QCOMPARE(rows.data(first, OrderListModel::ServiceTextRole).toString(), QStringLiteral("Dine-in"));
        QCOMPARE(rows.data(first, OrderListModel::StatusTextRole).toString(), QStringLiteral("Food is ready"));
        QCOMPARE(rows.data(first, OrderListModel::PaymentRole).toString(), QStringLiteral("Cash"));
        QCOMPARE(rows.data(first, OrderListModel::PhoneRole).toString(), QStringLiteral("07700 900142"));
        QCOMPARE(rows.data(first, OrderListModel::TotalTextRole).toString(), QStringLiteral("£46.50"));
        // Row 1 is one past the end; it gives an invalid variant, not an empty order.
        QVERIFY(!rows.order(1).isValid());
        QCOMPARE(rows.order(0).value<OrderSummary>().id, QStringLiteral("demo-1042"));
    }

    // The viewer shows the order it was given, with its lines and the buttons its status offers.
    void viewerShowsTheOrder()
    {
        OrderSummary o = order(QStringLiteral("demo-1041"), QStringLiteral("JustEat"), ServiceType::collection,
                               OrderStatus::pending);
        o.number = QStringLiteral("1041");
        o.paymentMethod = QStringLiteral("Card");
        o.note = QStringLiteral("No onions");
        o.total = 18.9;
        o.lines = {OrderLineSummary{2, QStringLiteral("Doner Wrap"), QStringLiteral("Large"),
                                    QStringLiteral("+Chilli Sauce"), 17.0},
                   OrderLineSummary{1, QStringLiteral("Cheesy Chips"), {}, {}, 1.9}};
        OrderViewerModel viewer;
        // The order travels as a QVariant, the form in which the list model's order() hands it
        // out.
        viewer.setOrder(QVariant::fromValue(o));
        QVERIFY(viewer.valid());
        QCOMPARE(viewer.title(), QStringLiteral("Order #1041"));
        QCOMPARE(viewer.statusText(), QStringLiteral("Pending"));
        QCOMPARE(viewer.serviceText(), QStringLiteral("Collection"));
        QCOMPARE(viewer.noteLine(), QStringLiteral("\U0001F4DD No onions"));
        QCOMPARE(viewer.totalText(), QStringLiteral("£18.90"));
        const QVariantList lines = viewer.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).toMap().value(QStringLiteral("quantity")).toString(), QStringLiteral("2\u00D7  "));
        QCOMPARE(lines.at(0).toMap().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Doner Wrap \u00B7 Large"));
        QCOMPARE(lines.at(0).toMap().value(QStringLiteral("changes")).toString(), QStringLiteral("+Chilli Sauce"));
        // 17.0 is already the total of the line, so the quantity of 2 must not be multiplied in
        // again.
        QCOMPARE(lines.at(0).toMap().value(QStringLiteral("totalText")).toString(), QStringLiteral("£17.00"));
        // This line has no size, so the separating dot is left out as well.
        QCOMPARE(lines.at(1).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Cheesy Chips"));
        QStringList buttons;
        for (const QVariant &action : viewer.actions())
            buttons.append(action.toMap().value(QStringLiteral("label")).toString());
        // A pending order can be completed directly, without being accepted first.
        QCOMPARE(buttons, (texts({"Decline", "Accept", "Complete"})));

        // Anything but an order leaves the viewer empty.
        viewer.setOrder(QVariant(42));
        QVERIFY(!viewer.valid());
        QVERIFY(viewer.actions().isEmpty());
    }

    // A status change goes to the data source and reloads the orders; one the order's status does
    // not offer is refused without reaching the source.
    void viewerChangesStatusThroughTheState()
    {
        // Declared before the config and the state, so the directory that holds their settings
        // file is removed last.
        QTemporaryDir dir;
        auto config = testsupport::offlineConfig(dir.filePath(QStringLiteral("settings.ini")));
        AppState state(*config);
        QVERIFY(await(state.startDemo()).ok());
        // A copy, because the reload after the change replaces the orders in the state.
        const OrderSummary pending = state.orders().at(1);
        QCOMPARE(pending.status, OrderStatus::pending);

        OrderViewerModel viewer;
        viewer.setCommands(&state);
        viewer.setOrderSummary(pending);
        QSignalSpy succeeded(&viewer, &OrderViewerModel::succeeded);
        QSignalSpy failed(&viewer, &OrderViewerModel::failed);

        // The refusal is counted right away, without waiting, so failed has to be emitted within
        // the call itself.
        viewer.changeStatus(static_cast<int>(OrderStatus::refunded));
        QCOMPARE(failed.count(), 1);
        viewer.changeStatus(static_cast<int>(OrderStatus::foodReady)); // only from accepted
        QCOMPARE(failed.count(), 2);
        QCOMPARE(state.orders().at(1).status, OrderStatus::pending);

        viewer.changeStatus(static_cast<int>(OrderStatus::accepted));
        // An offered status goes to the data source and finishes later, so the signal is waited
        // for. The failed count of 2 below comes from the two refusals above.
        QTRY_COMPARE(succeeded.count(), 1);
        QCOMPARE(failed.count(), 2);
        QCOMPARE(state.orders().at(1).status, OrderStatus::accepted);
        // The viewer keeps the order it was opened with.
        QCOMPARE(viewer.statusText(), QStringLiteral("Pending"));
        QVERIFY(!viewer.running());
    }
};

// Makes an application without a GUI: the awaited calls need an event loop, but nothing here needs
// a screen.
QTEST_GUILESS_MAIN(TestOrdersModels)
#include "tst_orders_models.moc"
