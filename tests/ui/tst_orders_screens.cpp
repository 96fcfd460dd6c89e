/*
 * Drives the orders tab through its window: items are found by name and tapped, then checked for
 * being shown and for their text. A case gets its orders either from the demo or by signing in to
 * a FakeBackOffice prepared by serveStore(). There a StoreOrders holds the statuses; a status
 * request changes them and the next list request answers from them, so a change can be followed
 * from the button to the server and back to the row. Server and orders are declared before the
 * screen, so that they outlive it. Opening, closing and server answers take time and are polled
 * with the QTRY macros.
 */
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

// The two Olvento paths belong to the contract mode and the two Orders paths to the generic one;
// serveStore() registers one pair or the other. The tests also use the paths to count requests and
// to replace a reply.
const QString contractOrdersPath = QStringLiteral("api/services/app/Olvento/GetOrders");
const QString genericOrdersPath = QStringLiteral("api/services/app/Orders/GetAll");
const QString setStatusPath = QStringLiteral("api/services/app/Olvento/SetOrderStatus");
const QString markDeliveredPath = QStringLiteral("api/services/app/Orders/MarkDelivered");

// The orders a back office holds, answered from its current state so a status change shows in
// the next list.
struct StoreOrders
{
    // The one part of the orders that changes; the handlers in serveStore() write to it. A status
    // stored for another id would not show, because list() names these two orders itself.
    QMap<QString, QString> statusById{{QStringLiteral("o-7"), QStringLiteral("pending")},
                                      {QStringLiteral("o-6"), QStringLiteral("complete")}};

    // Builds the answer anew on each call. o-7 comes first, so it is the order the cases read as
    // orders().first(). o-6 has no phone and no lines, so an order without these fields is read as
    // well.
    Json list() const
    {
        Json items = Json::array();
        items.push_back({{"id", "o-7"},
                         {"receiptNumber", 207},
                         {"source", "Online"},
                         {"type", 1},
                         {"contactName", "Ada Lovell"},
                         {"contactPhone", "07700 900123"},
                         {"total", 23.4},
                         {"statusName", statusById.value(QStringLiteral("o-7")).toStdString()},
                         {"paymentMethodTitle", "Card"},
                         {"transactionTime", "2024-05-01T18:30:05Z"},
                         {"lines", Json::array({{{"qty", 2}, {"name", "Margherita"}, {"total", 23.4}}})}});
        items.push_back({{"id", "o-6"},
                         {"receiptNumber", 206},
                         {"source", "Local"},
                         {"type", 2},
                         {"contactName", "Ben"},
                         {"total", 9.5},
                         {"statusName", statusById.value(QStringLiteral("o-6")).toStdString()},
                         {"paymentMethodTitle", "Cash"},
                         {"transactionTime", "2024-05-01T18:00:00Z"}});
        // The JSON library takes a list of pairs that each start with a string as an object, so
        // this becomes two keys and not an array of arrays.
        return {{"totalCount", items.size()}, {"items", items}};
    }
};

// Sign-in, an empty catalogue and floor plan, and the store's orders: through the contract
// endpoints, or (generic) only through the back office's own ones.
void serveStore(FakeBackOffice &server, StoreOrders &orders, bool contract)
{
    server.on("POST", QStringLiteral("api/services/app/Account/IsTenantAvailable"),
              FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
    server.on("POST", QStringLiteral("api/TokenAuth/Authenticate"),
              FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
    server.on("GET", QStringLiteral("api/services/app/Session/GetCurrentLoginInformations"),
              FakeReply::envelope({{"user", {{"name", "Sam"}, {"surname", "Baker"}}}, {"tenant", {{"name", "Harbour"}}}}));
    // The lists are empty but present, so the store loads without products or tables that the
    // orders cases do not need.
    server.on("GET", QStringLiteral("api/services/app/Olvento/GetCatalog"),
              FakeReply::envelope({{"categories", Json::array()}, {"products", Json::array()}}));
    server.on("GET", QStringLiteral("api/services/app/Olvento/GetFloorPlan"), FakeReply::envelope({{"tables", Json::array()}}));
    // No case tells the app which mode it is in. The difference lies in which paths have a handler
    // here.
    const QString listPath = contract ? contractOrdersPath : genericOrdersPath;
    // A function instead of a fixed reply, so each request gets the statuses of that moment. It
    // holds the orders by reference, so they must live as long as requests can arrive.
    server.on("GET", listPath, [&orders](const RecordedRequest &) { return FakeReply::envelope(orders.list()); });
    if (contract) {
        server.on("POST", setStatusPath, [&orders](const RecordedRequest &request) {
            // at() throws when "id" or "status" is missing, instead of going on with an empty
            // value.
            const Json body = request.json();
            orders.statusById[QString::fromStdString(body.at("id").get<std::string>())] =
                QString::fromStdString(body.at("status").get<std::string>());
            return FakeReply::envelope(nullptr);
        });
    } else {
        // This request carries an id and no status, so it can say "complete" and nothing else.
        // That is why accepting an order has no way through in generic mode.
        server.on("POST", markDeliveredPath, [&orders](const RecordedRequest &request) {
            orders.statusById[QString::fromStdString(request.json().at("id").get<std::string>())] =
                QStringLiteral("complete");
            return FakeReply::envelope(nullptr);
        });
    }
}

// Sets the address first, because the sign-in requests go to it. The result is false if the
// sign-in failed, with the reason printed as a warning, or if the state is still busy after the
// flush. Callers can therefore read the loaded orders straight away.
bool signIn(ScreenFixture &screen, FakeBackOffice &server)
{
    screen.config().setApiBaseUrl(server.baseUrl());
    const auto outcome =
        await(screen.state().signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw")));
    if (!outcome.ok())
        qWarning("Sign-in failed: %s", qPrintable(outcome.errorText()));
    screen.flush();
    return outcome.ok() && !screen.state().busy();
}

// Selects the tab by its index instead of tapping it; index 1 is the page that "tab1" opens. The
// shell must already be on screen, so this comes after startDemo() or signIn().
void showOrders(ScreenFixture &screen)
{
    screen.find(QStringLiteral("shellTab"))->setProperty("index", 1);
    screen.flush();
}

// A missing item gives a text that names it, such as "<no viewerTotal>", so a failed comparison
// tells an absent item from one with an empty text.
QString textOf(ScreenFixture &screen, const QString &name)
{
    QObject *object = screen.find(name);
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

// The order viewer is fully open and its buttons take taps.
bool viewerOpen(ScreenFixture &screen)
{
    // Button 5 can speak for the buttons because every status in the button table below offers it.
    // Waiting for rest matters: a tap aimed at something still moving could miss it.
    return screen.isAtRest(QStringLiteral("orderViewer")) && screen.isAtRest(QStringLiteral("statusButton5"));
}

// Counts the children of the content item, where a Qt Quick list view puts its delegates. Other
// items there would count too, so the result suits an upper limit and not an exact comparison. It
// is -1 without a view or content item, which lies below any limit, so check first that the view
// exists.
int delegatesOf(QQuickItem *view)
{
    auto *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    return content ? static_cast<int>(content->childItems().size()) : -1;
}

} // namespace

// The window size decides which names a case can use. The default size shows the table with its
// orderRow_ and rowStatus_ items, while a width of 800 shows tiles named orderTile_ and
// tileStatus_.
class TestOrdersScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Taps the tab itself instead of calling showOrders(), so the way from the tab bar to the page
    // is covered too.
    void ordersTabReplacesThePlaceholder()
    {
        ScreenFixture screen;
        screen.startDemo();
        QVERIFY(screen.tap(QStringLiteral("tab1")));
        QVERIFY(screen.isShown(QStringLiteral("ordersPage")));
        QVERIFY(screen.isShown(QStringLiteral("ordersTable")));
        QVERIFY(screen.isShown(QStringLiteral("orderRow_demo-1042")));
        QCOMPARE(textOf(screen, QStringLiteral("rowStatus_demo-1041")), QStringLiteral("Pending"));
        // Source chips in the order the sources first occur in the list.
        for (const char *source : {"All", "Local", "JustEat", "Deliveroo", "Online", "UberEats"})
            QVERIFY2(screen.isShown(QStringLiteral("sourceChip_") + QLatin1String(source)), source);
        // Compares positions, because isShown() would pass with the chips in any order.
        const double local = screen.item(QStringLiteral("sourceChip_Local"))->x();
        QVERIFY(screen.item(QStringLiteral("sourceChip_JustEat"))->x() > local);
    }

    // The two sides of the switch: the table needs a width of at least 1000, and one pixel less
    // gives the tiles.
    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addRow("999") << 999 << false;
        QTest::addRow("1000") << 1000 << true;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        ScreenFixture screen(QSize(width, 800));
        screen.startDemo();
        showOrders(screen);
        // Each layout is checked for being shown or hidden, so a width that showed both or neither
        // would fail.
        QCOMPARE(screen.isShown(QStringLiteral("ordersTable")), table);
        QCOMPARE(screen.isShown(QStringLiteral("orderTiles")), !table);
        QCOMPARE(screen.isShown(QStringLiteral("orderRow_demo-1042")), table);
        QCOMPARE(screen.isShown(QStringLiteral("orderTile_demo-1042")), !table);
    }

    void emptyStoreShowsTheFiltersAndTheEmptyState()
    {
        FakeBackOffice server;
        StoreOrders orders;
        serveStore(server, orders, true);
        // Registered after serveStore(), so this empty list takes the place of the reply set there
        // for the same path.
        server.on("GET", contractOrdersPath, FakeReply::envelope({{"totalCount", 0}, {"items", Json::array()}}));
        ScreenFixture screen;
        QVERIFY(signIn(screen, server));
        showOrders(screen);
        QVERIFY(screen.isShown(QStringLiteral("sourceChip_All")));
        for (int service = 0; service < 4; ++service)
            QVERIFY(screen.isShown(QStringLiteral("serviceChip%1").arg(service)));
        QVERIFY(screen.isShown(QStringLiteral("openOnlyChip")));
        QVERIFY(screen.isShown(QStringLiteral("ordersRefresh")));
        QVERIFY(screen.isShown(QStringLiteral("ordersEmpty")));
        QVERIFY(!screen.isShown(QStringLiteral("ordersTable")));
        // Asks whether the chip exists at all, not whether it is visible: with no orders there is
        // no source to make it from.
        QVERIFY(!screen.find(QStringLiteral("sourceChip_Local")));
    }

    // Chips filter the list; the filters stay while another tab is shown.
    void chipsFilterAndStayAcrossTabs()
    {
        ScreenFixture screen(QSize(800, 700));
        screen.startDemo();
        showOrders(screen);
        QVERIFY(screen.tap(QStringLiteral("serviceChip0"))); // Delivery
        QVERIFY(screen.isShown(QStringLiteral("orderTile_demo-1042")));
        QVERIFY(!screen.isShown(QStringLiteral("orderTile_demo-1041")));
        QVERIFY(screen.tap(QStringLiteral("openOnlyChip")));
        QVERIFY(!screen.isShown(QStringLiteral("orderTile_demo-1038"))); // complete
        QVERIFY(screen.isShown(QStringLiteral("orderTile_demo-1040")));  // food ready

        // Leaves the tab and comes back. The chips' checked state and the missing demo-1041 are
        // tested separately, since the chips could keep their look while the list lost its filter,
        // or the other way round.
        QVERIFY(screen.tap(QStringLiteral("tab2")));
        QVERIFY(screen.tap(QStringLiteral("tab1")));
        QVERIFY(screen.item(QStringLiteral("serviceChip0"))->property("checked").toBool());
        QVERIFY(screen.item(QStringLiteral("openOnlyChip"))->property("checked").toBool());
        QVERIFY(!screen.isShown(QStringLiteral("orderTile_demo-1041")));

        // The selected service again: every service shows.
        QVERIFY(screen.tap(QStringLiteral("serviceChip0")));
        // Open-only is still on; demo-1041 is pending and passes it.
        QVERIFY(screen.isShown(QStringLiteral("orderTile_demo-1041")));
        QVERIFY(!screen.item(QStringLiteral("serviceChip0"))->property("checked").toBool());
        // A source with nothing open left: the empty state.
        QVERIFY(screen.tap(QStringLiteral("sourceChip_UberEats")));
        QVERIFY(screen.isShown(QStringLiteral("ordersEmpty")));
        QVERIFY(screen.tap(QStringLiteral("sourceChip_All")));
        QVERIFY(!screen.isShown(QStringLiteral("ordersEmpty")));
    }

    // The viewer shows the order it was opened with and the buttons its status allows.
    void viewerShowsTheOrderAndItsButtons_data()
    {
        // The numbers are status values and also the endings of the statusButton names: 1 leads to
        // accepted and 4 to complete. Their order within a list is not tested, just whether a
        // number is in it.
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QList<int>>("buttons"); // the statuses the buttons shown lead to
        QTest::addRow("pending") << "demo-1041" << QList<int>{5, 1, 4};
        QTest::addRow("accepted") << "demo-1042" << QList<int>{5, 2, 4};
        QTest::addRow("food ready") << "demo-1040" << QList<int>{5, 4};
        // A complete order still offers one button, which then has the row to itself.
        QTest::addRow("complete") << "demo-1038" << QList<int>{5};
    }

    void viewerShowsTheOrderAndItsButtons()
    {
        QFETCH(QString, orderId);
        QFETCH(QList<int>, buttons);
        ScreenFixture screen;
        screen.startDemo();
        showOrders(screen);
        QVERIFY(screen.tap(QStringLiteral("orderRow_") + orderId));
        QTRY_VERIFY(viewerOpen(screen));
        // -1 stands for no button measured yet. The first one shown sets the width that the others
        // must match.
        double share = -1;
        // Goes through every number used in the table, so buttons that must not show are checked
        // as well. Those are skipped before their width is read.
        for (int status : {5, 1, 2, 4}) {
            const QString name = QStringLiteral("statusButton%1").arg(status);
            QCOMPARE(screen.isShown(name), buttons.contains(status));
            if (!buttons.contains(status))
                continue;
            // The buttons shown share the row equally.
            const double width = screen.item(name)->width();
            if (share < 0)
                share = width;
            QCOMPARE(width, share);
        }
        // Equal widths alone would also hold for narrow buttons. Together they must take more than
        // 80% of the viewer: with three buttons in a viewer 480 wide, each has to be wider than
        // 128. The rest is room for margins and gaps.
        QVERIFY(share * buttons.size() > screen.item(QStringLiteral("orderViewer"))->width() * 0.8);
    }

    void viewerBody()
    {
        ScreenFixture screen;
        screen.startDemo();
        showOrders(screen);
        QVERIFY(screen.tap(QStringLiteral("orderRow_demo-1042")));
        QTRY_VERIFY(viewerOpen(screen));
        QObject *viewer = screen.find(QStringLiteral("orderViewer"));
        QCOMPARE(viewer->property("title").toString(), QStringLiteral("Order #1042"));
        QCOMPARE(textOf(screen, QStringLiteral("viewerCustomer")), QStringLiteral("Eleanor Whitcombe"));
        QCOMPARE(textOf(screen, QStringLiteral("viewerStatus")), QStringLiteral("Accepted"));
        // Just the part from the separator on is compared; what stands before it is left open.
        QVERIFY(textOf(screen, QStringLiteral("viewerCreated")).contains(QStringLiteral("  \u00B7  Payment: Card")));
        QCOMPARE(textOf(screen, QStringLiteral("viewerNote")), QStringLiteral("\U0001F4DD Ring the bell twice"));
        // The number at the end of these names is the line's index from 0, so this is the third
        // line of the order.
        QCOMPARE(textOf(screen, QStringLiteral("viewerLineQty2")), QStringLiteral("2\u00D7"));
        QCOMPARE(textOf(screen, QStringLiteral("viewerLineName0")), QStringLiteral("Pepperoni \u00B7 Large 14\""));
        QCOMPARE(textOf(screen, QStringLiteral("viewerLineName1")), QStringLiteral("Chips"));
        QCOMPARE(textOf(screen, QStringLiteral("viewerTotal")), QStringLiteral("£24.40"));
        // The close button closes it without a change.
        QVERIFY(screen.tap(QStringLiteral("sidePanelClose")));
        // The viewer must be gone, not merely hidden. That happens some time after the tap, so it
        // is polled.
        QTRY_VERIFY(!screen.find(QStringLiteral("orderViewer")));
        QCOMPARE(screen.state().orders().first().status, OrderStatus::accepted);
    }

    // A tap on the dim barrier beside the viewer closes it without a change.
    void barrierTapClosesTheViewer()
    {
        ScreenFixture screen;
        screen.startDemo();
        showOrders(screen);
        QVERIFY(screen.tap(QStringLiteral("orderRow_demo-1042")));
        QTRY_VERIFY(viewerOpen(screen));
        // A point 20 pixels from the left edge at half height lies beside the viewer, so the
        // barrier gets the tap.
        screen.tapAt(QPointF(20, screen.window()->height() / 2));
        QTRY_VERIFY(!screen.find(QStringLiteral("orderViewer")));
        QCOMPARE(screen.state().orders().first().status, OrderStatus::accepted);
        QVERIFY(screen.toastText().isEmpty());
    }

    // With the contract endpoint, "Accept" sends the new status, the viewer closes and the list
    // shows the reloaded order.
    void statusChangeThroughTheContract()
    {
        FakeBackOffice server;
        StoreOrders orders;
        serveStore(server, orders, true);
        ScreenFixture screen;
        QVERIFY(signIn(screen, server));
        showOrders(screen);
        QCOMPARE(textOf(screen, QStringLiteral("rowStatus_o-7")), QStringLiteral("Pending"));
        QVERIFY(screen.tap(QStringLiteral("orderRow_o-7")));
        QTRY_VERIFY(viewerOpen(screen));
        QVERIFY(screen.tap(QStringLiteral("statusButton1")));
        QTRY_VERIFY(!screen.find(QStringLiteral("orderViewer")));
        const QList<RecordedRequest> changes = server.requestsTo(setStatusPath);
        QCOMPARE(changes.size(), 1);
        // The body is compared as text, so the order of the keys and the absence of spaces count
        // too, along with there being no further fields.
        QCOMPARE(QString::fromUtf8(changes.first().body), QStringLiteral("{\"id\":\"o-7\",\"status\":\"accepted\"}"));
        // Polled again, because the viewer can be gone before the reloaded list has reached the
        // row.
        QTRY_COMPARE(textOf(screen, QStringLiteral("rowStatus_o-7")), QStringLiteral("Accepted"));
        QVERIFY(screen.toastText().isEmpty());
    }

    // With only the generic endpoints, "Accept" cannot be done: the reason shows in a red toast and
    // the viewer stays open with the order unchanged; "Complete" then works.
    void genericModeRefusesAcceptAndKeepsTheViewer()
    {
        FakeBackOffice server;
        StoreOrders orders;
        serveStore(server, orders, false);
        ScreenFixture screen(QSize(800, 700));
        QVERIFY(signIn(screen, server));
        showOrders(screen);
        QVERIFY(screen.tap(QStringLiteral("orderTile_o-7")));
        QTRY_VERIFY(viewerOpen(screen));
        QVERIFY(screen.tap(QStringLiteral("statusButton1")));
        // The refusal is told by its full text, which names both the status asked for and the
        // endpoint it needs.
        QTRY_COMPARE(screen.toastText(), QStringLiteral("Changing the status to \"Accepted\" needs the OLVENTO "
                                                        "backend endpoint (SetOrderStatus)."));
        QVERIFY(screen.toastIsError());
        QVERIFY(screen.isShown(QStringLiteral("orderViewer")));
        QCOMPARE(textOf(screen, QStringLiteral("viewerStatus")), QStringLiteral("Pending"));
        QCOMPARE(screen.state().orders().first().status, OrderStatus::pending);

        // Uses the viewer that is still open, so this also shows that the refusal left its buttons
        // working.
        QVERIFY(screen.tap(QStringLiteral("statusButton4")));
        QTRY_VERIFY(!screen.find(QStringLiteral("orderViewer")));
        // Exactly one request on the generic path shows that the completion went there, and that
        // the refused "Accept" before it did not.
        QCOMPARE(server.requestsTo(markDeliveredPath).size(), 1);
        QTRY_COMPARE(textOf(screen, QStringLiteral("tileStatus_o-7")), QStringLiteral("Complete"));
    }

    // A failed reload is not shown here: the list keeps its orders and the session holds the error.
    void failedRefreshKeepsTheList()
    {
        FakeBackOffice server;
        StoreOrders orders;
        serveStore(server, orders, true);
        ScreenFixture screen;
        QVERIFY(signIn(screen, server));
        showOrders(screen);
        // Replaced after the sign-in, so the first load fills the list and the refresh is what
        // fails.
        server.on("GET", contractOrdersPath, FakeReply::envelopeError(500, QStringLiteral("Database down")));
        QVERIFY(screen.tap(QStringLiteral("ordersRefresh")));
        // Waits until the error has arrived. Checked any earlier, the row would still be there
        // simply because nothing had happened yet.
        QTRY_VERIFY(screen.state().hasError());
        QVERIFY(screen.isShown(QStringLiteral("orderRow_o-7")));
        QVERIFY(screen.toastText().isEmpty());
    }

    // In Farsi the headings and the service chips are translated; "No.", "Open only" and the
    // statuses stay English.
    void farsiKeepsStatusesAndNumberHeadingInEnglish()
    {
        ScreenFixture screen;
        screen.startDemo();
        // Set through the app's config on the running screen, so the way from the setting to the
        // shown texts is covered too.
        screen.config().setLocaleCode(QStringLiteral("fa"));
        showOrders(screen);
        QCOMPARE(textOf(screen, QStringLiteral("rowStatus_demo-1041")), QStringLiteral("Pending"));
        QCOMPARE(textOf(screen, QStringLiteral("rowStatus_demo-1040")), QStringLiteral("Food is ready"));
        QCOMPARE(textOf(screen, QStringLiteral("openOnlyChip")), QStringLiteral("Open only"));
        QCOMPARE(textOf(screen, QStringLiteral("serviceChip0")), QStringLiteral("ارسال"));
        QCOMPARE(textOf(screen, QStringLiteral("sourceChip_All")), QStringLiteral("همه"));
        QCOMPARE(textOf(screen, QStringLiteral("sourceChip_Local")), QStringLiteral("Local"));
        QStringList headings;
        // Collects the texts of everything inside the heading instead of naming single cells. An
        // item without a text property gives an empty string and is left out.
        for (QQuickItem *cell : screen.item(QStringLiteral("ordersHeading"))->findChildren<QQuickItem *>()) {
            const QString text = cell->property("text").toString();
            if (!text.isEmpty())
                headings.append(text);
        }
        // A failure prints the headings that were found, joined with bars.
        QVERIFY2(headings.contains(QStringLiteral("No.")), qPrintable(headings.join(QLatin1Char('|'))));
        QVERIFY(headings.contains(QStringLiteral("تاریخ ایجاد")));
        QVERIFY(headings.contains(QStringLiteral("جمع کل")));
        QVERIFY(!headings.contains(QStringLiteral("Created")));
    }

    // A long list creates delegates only for the rows in view, also after scrolling to its end.
    void longListKeepsDelegatesFew_data()
    {
        // The widths fall on either side of the switch at 1000, so the list of each layout is
        // tested; view is that list's name.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("view");
        QTest::addRow("table") << 1280 << "ordersTableRows";
        QTest::addRow("rows") << 800 << "orderTiles";
    }

    void longListKeepsDelegatesFew()
    {
        QFETCH(int, width);
        QFETCH(QString, view);
        ScreenFixture screen(QSize(width, 800));
        screen.startDemo();
        QList<OrderSummary> many;
        // Copies of a demo order give the rows ordinary content. Each gets its own id and number,
        // from bulk-0 with 10000 to bulk-4999 with 14999, so that rows stay distinct and the last
        // one can be looked up by name.
        const OrderSummary model = screen.state().orders().first();
        for (int i = 0; i < 5000; ++i) {
            OrderSummary o = model;
            o.id = QStringLiteral("bulk-%1").arg(i);
            o.number = QString::number(10000 + i);
            many.append(o);
        }
        // Put straight into the session before the tab is opened, with no data source involved.
        screen.state().data().setOrders(many);
        showOrders(screen);
        QQuickItem *list = screen.item(view);
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 5000);
        // The limit of 60 is far below 5000, yet leaves room for rows the view keeps ready just
        // outside the visible part.
        QVERIFY2(delegatesOf(list) < 60, qPrintable(QString::number(delegatesOf(list))));
        // Called by name, because the method belongs to the QML view type and QQuickItem does not
        // declare it. The flush then lets the view create the rows at the end before they are
        // looked for.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        screen.flush();
        QVERIFY(screen.isShown(view == QStringLiteral("orderTiles") ? QStringLiteral("orderTile_bulk-4999")
                                                                    : QStringLiteral("orderRow_bulk-4999")));
        // Counted a second time, because delegates that were kept after leaving the view would
        // show up only now.
        QVERIFY2(delegatesOf(list) < 60, qPrintable(QString::number(delegatesOf(list))));
    }
};

// Unlike the models' test, this needs a GUI application, since the cases open windows.
QTEST_MAIN(TestOrdersScreens)
#include "tst_orders_screens.moc"
