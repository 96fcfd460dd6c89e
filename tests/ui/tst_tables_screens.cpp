/*
 * Drives the tables page in a real window, as a user would, with data from the built-in demo or
 * from a fake back office. Each test starts its own screen fixture, gets into a session, opens the
 * tables tab and then finds items by object name to read their texts, visibility and geometry.
 * Changes made from outside the interface are followed by a flush, so that the screen has caught
 * up before it is read. The tests cover the tap that starts a basket, block placement at two
 * window sizes, Farsi and the empty floor.
 */
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QQuickItem>
#include <QTest>

using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

const QString floorPlanPath = QStringLiteral("api/services/app/Olvento/GetFloorPlan");

// Seven tables on two floors: the terrace first, so the heading names it.
Json sevenTables()
{
    // The last four tables carry no floor, so the plan mixes named and unnamed ones. p3 has x =
    // 1.0, g2 has y = 1.0 and g3 has 0.95 for both: positions where a block drawn from its raw
    // corner would stick out of the area.
    return {{"tables",
             Json::array({
                 {{"id", "p1"}, {"name", "P1"}, {"seats", 2}, {"state", "free"}, {"x", 0.05}, {"y", 0.1}, {"shape", "round"}, {"floor", "Terrace"}},
                 {{"id", "p2"}, {"name", "P2"}, {"seats", 4}, {"state", "busy"}, {"x", 0.3}, {"y", 0.1}, {"shape", "square"}, {"floor", "Terrace"}, {"openTotal", 31.2}},
                 {{"id", "p3"}, {"name", "P3"}, {"seats", 8}, {"state", "reserved"}, {"x", 1.0}, {"y", 0.1}, {"shape", "long"}, {"floor", "Terrace"}},
                 {{"id", "g1"}, {"name", "G1"}, {"seats", 4}, {"state", "free"}, {"x", 0.05}, {"y", 0.6}, {"shape", "square"}},
                 {{"id", "g2"}, {"name", "G2"}, {"seats", 6}, {"state", "busy"}, {"x", 0.3}, {"y", 1.0}, {"shape", "long"}, {"openTotal", 80}},
                 {{"id", "g3"}, {"name", "G3"}, {"seats", 1}, {"state", "busy"}, {"x", 0.95}, {"y", 0.95}, {"shape", "stool"}, {"openTotal", 4.5}},
                 {{"id", "g4"}, {"name", "G4"}, {"seats", 1}, {"state", "free"}, {"x", 0.88}, {"y", 0.95}, {"shape", "stool"}},
             })}};
}

// Registers the replies for sign-in and for the data loaded with it, with an empty menu and no
// orders. Only the floor plan varies between tests. It must run before signIn(), which sends its
// requests to this server.
void serveStore(FakeBackOffice &server, const Json &floorPlan)
{
    server.on("POST", QStringLiteral("api/services/app/Account/IsTenantAvailable"),
              FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
    server.on("POST", QStringLiteral("api/TokenAuth/Authenticate"),
              FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
    server.on("GET", QStringLiteral("api/services/app/Session/GetCurrentLoginInformations"),
              FakeReply::envelope({{"user", {{"name", "Sam"}, {"surname", "Baker"}}}, {"tenant", {{"name", "Harbour"}}}}));
    server.on("GET", QStringLiteral("api/services/app/Olvento/GetCatalog"),
              FakeReply::envelope({{"categories", Json::array()}, {"products", Json::array()}}));
    server.on("GET", QStringLiteral("api/services/app/Olvento/GetOrders"),
              FakeReply::envelope({{"totalCount", 0}, {"items", Json::array()}}));
    server.on("GET", floorPlanPath, FakeReply::envelope(floorPlan));
}

// The address is set before signing in, since the requests go to the configured server. The result
// is true only if sign-in succeeded and the state is no longer busy after the flush, so a caller
// can read the screen straight away.
bool signIn(ScreenFixture &screen, FakeBackOffice &server)
{
    screen.config().setApiBaseUrl(server.baseUrl());
    const auto outcome =
        await(screen.state().signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw")));
    // The callers only see a plain false, so the reason is written to the test log here.
    if (!outcome.ok())
        qWarning("Sign-in failed: %s", qPrintable(outcome.errorText()));
    screen.flush();
    return outcome.ok() && !screen.state().busy();
}

// Sets the tab directly instead of tapping it, for tests that are about the page and not about how
// it is reached.
void showTables(ScreenFixture &screen)
{
    screen.find(QStringLiteral("shellTab"))->setProperty("index", 2);
    screen.flush();
}

// A missing object gives a readable text such as "<no floorHeading>", so the comparison fails with
// the missing name in its message and the test does not crash.
QString textOf(ScreenFixture &screen, const QString &name)
{
    QObject *object = screen.find(name);
    return object ? object->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

// A table's block relative to the floor area.
QRectF blockOf(ScreenFixture &screen, const QString &tableId)
{
    // A missing block gives an empty rectangle. QRectF::contains() is false for an empty one, so
    // the bounds check in the floor plan test fails on it instead of passing by accident.
    QQuickItem *block = screen.item(QStringLiteral("table_") + tableId);
    return block ? QRectF(block->x(), block->y(), block->width(), block->height()) : QRectF();
}

} // namespace

class TestTablesScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tapping a table, whatever its state, starts a dine-in basket for it on the "Menu" tab.
    void tappingATableStartsItsBasket_data()
    {
        QTest::addColumn<QString>("tableId");
        QTest::addColumn<QString>("name");
        QTest::addRow("busy") << "t4" << "T4";
        QTest::addRow("reserved") << "t5" << "T5";
    }

    void tappingATableStartsItsBasket()
    {
        QFETCH(QString, tableId);
        QFETCH(QString, name);
        ScreenFixture screen;
        screen.startDemo();
        QVERIFY(screen.tap(QStringLiteral("tab2")));
        QVERIFY(screen.isShown(QStringLiteral("tablesPage")));
        QVERIFY(screen.tap(QStringLiteral("table_") + tableId));
        // Taken by reference, so the checks below read the state's own cart after the tap.
        const Cart &cart = screen.state().cart();
        QCOMPARE(cart.tableNameText(), name);
        QCOMPARE(cart.service(), ServiceType::dineIn);
        QCOMPARE(screen.find(QStringLiteral("shellTab"))->property("index").toInt(), 0);
        QVERIFY(screen.isShown(QStringLiteral("salesPage")));
        // Retried until it matches or the time runs out, because the toast may appear a little
        // after the tap has been handled.
        QTRY_COMPARE(screen.toastText(), QStringLiteral("Table ") + name);
        QVERIFY(!screen.toastIsError());
    }

    void demoFloor()
    {
        ScreenFixture screen;
        screen.startDemo();
        showTables(screen);
        QCOMPARE(textOf(screen, QStringLiteral("floorHeading")), QStringLiteral("Floor: Ground Floor"));
        QCOMPARE(textOf(screen, QStringLiteral("tableSeats_t4")), QStringLiteral("4 seats"));
        QCOMPARE(textOf(screen, QStringLiteral("tableAmount_t4")), QStringLiteral("£46.50"));
        // t1 is free with nothing open, so its amount line must not be seen at all, which a
        // comparison with an empty text would not prove.
        QVERIFY(!screen.isShown(QStringLiteral("tableAmount_t1")));
        // A stool: its name only, in the smaller size.
        QVERIFY(screen.isShown(QStringLiteral("tableName_b1")));
        QVERIFY(!screen.isShown(QStringLiteral("tableSeats_b1")));
        QVERIFY(!screen.isShown(QStringLiteral("tableAmount_b1")));
        QCOMPARE(screen.item(QStringLiteral("tableName_b1"))->property("font").value<QFont>().pixelSize(), 14);
        QCOMPARE(blockOf(screen, QStringLiteral("b1")).size(), QSizeF(60, 60));
        QVERIFY(screen.isShown(QStringLiteral("barCounter")));
        QCOMPARE(textOf(screen, QStringLiteral("barCounterCaption")), QStringLiteral("Bar counter"));
    }

    // Tables of two floors share the one area; the heading names the first table's floor; every
    // block stays inside the area, the long one at the right edge too.
    void backOfficeFloorPlanOnTwoFloors_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addRow("narrow") << QSize(480, 860);
        QTest::addRow("wide") << QSize(1920, 1080);
    }

    void backOfficeFloorPlanOnTwoFloors()
    {
        QFETCH(QSize, window);
        FakeBackOffice server;
        // The same seven tables are laid out in a narrow and in a wide window. Block sizes do not
        // shrink with a share of the width, so the narrow case is where blocks at the edges are
        // most easily pushed out.
        serveStore(server, sevenTables());
        ScreenFixture screen(window);
        QVERIFY(signIn(screen, server));
        showTables(screen);
        QCOMPARE(textOf(screen, QStringLiteral("floorHeading")), QStringLiteral("Floor: Terrace"));
        QQuickItem *area = screen.item(QStringLiteral("floorArea"));
        const QRectF bounds(0, 0, area->width(), area->height());
        for (const char *id : {"p1", "p2", "p3", "g1", "g2", "g3", "g4"}) {
            QVERIFY2(screen.isShown(QStringLiteral("table_") + QLatin1String(id)), id);
            QVERIFY2(bounds.contains(blockOf(screen, QLatin1String(id))), id);
        }
        // p3 is placed at x = 1.0 and g2 at y = 1.0, so they must touch the right and the bottom
        // edge exactly. The containment check above would also accept blocks that stop short of
        // it.
        QCOMPARE(blockOf(screen, QStringLiteral("p3")).right(), bounds.right());
        QCOMPARE(blockOf(screen, QStringLiteral("g2")).bottom(), bounds.bottom());
    }

    // Farsi translates the heading, legend and seats, not the bar counter's caption, and keeps
    // the plan's left-based positions.
    void farsiKeepsThePlanUnmirrored()
    {
        ScreenFixture screen;
        screen.startDemo();
        showTables(screen);
        // Positions are recorded in English before the switch, so the comparison needs no fixed
        // coordinates and holds for the fixture's window size.
        const QRectF t1 = blockOf(screen, QStringLiteral("t1"));
        // boundingRect() starts at the item's own origin. Moving it by the item's position gives
        // the rectangle in the parent's coordinates, the same ones as the x() compared below.
        const QRectF bar = screen.item(QStringLiteral("barCounter"))->boundingRect().translated(
            screen.item(QStringLiteral("barCounter"))->position());
        screen.config().setLocaleCode(QStringLiteral("fa"));
        screen.flush();
        QCOMPARE(blockOf(screen, QStringLiteral("t1")), t1);
        QCOMPARE(screen.item(QStringLiteral("barCounter"))->x(), bar.x());
        QQuickItem *area = screen.item(QStringLiteral("floorArea"));
        // Equal positions inside the area would not reveal an area that was itself mirrored. The
        // scene position shows that the block is really in the left half of the window.
        QVERIFY(area->mapToScene(t1.topLeft()).x() < screen.window()->width() / 2.0);
        QCOMPARE(textOf(screen, QStringLiteral("floorHeading")), QStringLiteral("طبقه: Ground Floor"));
        QCOMPARE(textOf(screen, QStringLiteral("tableSeats_t4")), QStringLiteral("4 صندلی"));
        QCOMPARE(screen.item(QStringLiteral("legend0"))->property("label").toString(), QStringLiteral("آزاد"));
        QCOMPARE(textOf(screen, QStringLiteral("barCounterCaption")), QStringLiteral("Bar counter"));
    }

    void emptyFloor_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("message");
        // Used for both languages: the server message is expected in English under Farsi too,
        // while the demo's message is translated.
        const QString server = QStringLiteral("No floor plan on the server yet (OLVENTO endpoint GetFloorPlan).");
        QTest::addRow("demo") << true << "en" << "No items yet";
        QTest::addRow("demo, fa") << true << "fa" << QStringLiteral("هنوز موردی وجود ندارد");
        QTest::addRow("server") << false << "en" << server;
        QTest::addRow("server, fa") << false << "fa" << server;
    }

    void emptyFloor()
    {
        QFETCH(bool, demo);
        QFETCH(QString, locale);
        QFETCH(QString, message);
        FakeBackOffice server;
        serveStore(server, {{"tables", Json::array()}});
        ScreenFixture screen;
        if (demo) {
            screen.startDemo();
            // Emptied after the demo has started, because the demo brings tables of its own. The
            // server case needs no such step: its floor plan reply is already an empty list.
            screen.state().data().setTables({});
        } else {
            QVERIFY(signIn(screen, server));
        }
        screen.config().setLocaleCode(locale);
        showTables(screen);
        QVERIFY(screen.isShown(QStringLiteral("tablesEmpty")));
        QCOMPARE(screen.item(QStringLiteral("tablesEmpty"))->property("message").toString(), message);
        // The message takes the place of the area and does not lie on top of it.
        QVERIFY(!screen.isShown(QStringLiteral("floorArea")));
    }
};

QTEST_MAIN(TestTablesScreens)
#include "tst_tables_screens.moc"
