/*
 * Drives the sales screen with simulated taps, typing and swipes, and checks what it shows against
 * the cart, the sales model and the orders behind it. A test builds its own ScreenFixture, then
 * either starts the demo store or signs in to a FakeBackOffice whose replies were registered
 * beforehand. Items are looked up by object name, so renaming one in the interface breaks the
 * tests that use it. Results that arrive over several event loop turns, such as replies, page
 * changes and animations, are awaited with the QTRY macros, and plain checks follow once the state
 * has settled.
 */
#include "data/demo_data.h"
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

const QString createOrderPath = QStringLiteral("api/services/app/Olvento/CreateOrder");
const QString catalogPath = QStringLiteral("api/services/app/Olvento/GetCatalog");
// The number the demo store gives to the first order of a fresh fixture, as text, ready to be
// compared with the toast and with the order's own number.
const QString firstNumber = QString::number(DemoData::firstOrderNumber);

// A store's back office: sign-in, the contract catalogue, no orders, an empty floor plan.
void serveStore(FakeBackOffice &server)
{
    // The tenant lookup and the token request both have to succeed before a session exists, so a
    // store without these two replies could not be signed in to.
    server.on("POST", QStringLiteral("api/services/app/Account/IsTenantAvailable"),
              FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
    server.on("POST", QStringLiteral("api/TokenAuth/Authenticate"),
              FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
    server.on("GET", QStringLiteral("api/services/app/Session/GetCurrentLoginInformations"),
              FakeReply::envelope(
                  {{"user", {{"name", "Sam"}, {"surname", "Baker"}}}, {"tenant", {{"name", "Harbour"}}}}));
    // The catalogue comes from a contract file, so its ids are not written into the tests: they
    // pick a product with plainProduct() and build the item names from what it returns.
    server.on("GET", catalogPath,
              FakeReply::envelope(Json::parse(
                  readTestData(QStringLiteral("backoffice_contract_catalog.json")).toStdString())));
    server.on("GET", QStringLiteral("api/services/app/Olvento/GetOrders"),
              FakeReply::envelope({{"totalCount", 0}, {"items", Json::array()}}));
    server.on("GET", QStringLiteral("api/services/app/Olvento/GetFloorPlan"),
              FakeReply::envelope({{"floors", Json::array()}}));
}

// Points the app at the fake server and waits for the sign-in to finish. The replies must be
// registered first, because the requests go out during this call. Returns false on failure, so
// callers wrap it in QVERIFY to stop the test there.
bool signIn(ScreenFixture &screen, FakeBackOffice &server)
{
    screen.config().setApiBaseUrl(server.baseUrl());
    const auto outcome =
        await(screen.state().signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw")));
    // QVERIFY in the caller would report just a false value; the warning puts the reason into the
    // test log.
    if (!outcome.ok())
        qWarning("Sign-in failed: %s", qPrintable(outcome.errorText()));
    // Lets the screen catch up with the new session before the caller looks for items or taps
    // them.
    screen.flush();
    return outcome.ok();
}

// The first product of the catalogue without options, and the category it is in.
QPair<QString, QString> plainProduct(AppState &state)
{
    // Options would send a tap to the details page instead of the basket, and without a category
    // there is no category button to tap first, so products failing either condition are passed
    // over.
    for (const Product &product : state.catalog().products) {
        if (!product.hasOptions() && !product.categoryId.isEmpty())
            return {product.categoryId, product.id};
    }
    // An empty pair means that no product qualifies. An item name built from it would have nothing
    // after the prefix.
    return {};
}

// Returns a copy of the catalogue's product, or a default-constructed one when the id is unknown,
// so a mistyped id shows up later as a wrong selection and not as an error here.
Product productById(AppState &state, const QString &id)
{
    for (const Product &product : state.catalog().products) {
        if (product.id == id)
            return product;
    }
    return Product();
}

// Drags from one point to another in small steps, as a finger does.
// Presses at `from` and moves to `to` without letting go, as a finger does mid-swipe.
void pressAndMove(QQuickWindow *window, QPointF from, QPointF to)
{
    // The button stays down when this function returns. The caller has to release it, which lets a
    // test look at the screen in the middle of a swipe.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    constexpr int steps = 12;
    // Counting starts at 1 because the press already happened at the starting point. At step 12
    // the fraction is 12/12, so the last move lands exactly on the target.
    for (int i = 1; i <= steps; ++i) {
        // The cast keeps the division fractional: as integers 1 / 12 would be 0, and the pointer
        // would stay put until the last step and then jump. For a 240 pixel swipe a step is 20
        // pixels.
        const QPointF at = from + (to - from) * (double(i) / steps);
        // The 16 ms pause before a move spreads the gesture over about 12 * 16 = 192 ms, so it
        // arrives as a movement over time and not as one jump.
        QTest::mouseMove(window, at.toPoint(), 16);
    }
}

// A whole swipe: the press and the moves come from pressAndMove(), and the release at the target
// ends the gesture, which is when its outcome is decided.
void drag(QQuickWindow *window, QPointF from, QPointF to)
{
    pressAndMove(window, from, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to.toPoint(), 16);
}

// Scene coordinates make items with different parents comparable, which an item's own x is not.
QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// True once the narrow basket sheet has slid all the way up and waits for taps.
bool sheetIsUp(ScreenFixture &screen)
{
    // Both items may be absent while the sheet is closed, so they are tested for null before use.
    // That makes the function fit for polling with QTRY_VERIFY from the moment the bar is tapped.
    QQuickItem *sheet = screen.item(QStringLiteral("basketSheet"));
    QQuickItem *surface = screen.item(QStringLiteral("basketSheetSurface"));
    // At rest the surface's lower edge meets the sheet's. In a sheet 860 high, a surface 600 high
    // rests at y = 260, as 260 + 600 - 860 = 0; still sliding at y = 400 it is 140 off. Half a
    // pixel of tolerance absorbs rounding.
    return sheet && surface && sheet->property("opened").toBool()
           && qAbs(surface->y() + surface->height() - sheet->height()) < 0.5
           && screen.isShown(QStringLiteral("sheetBasketPanel"));
}

// True once the basket line is back at rest after a swipe that did not remove it.
bool swipeAtRest(ScreenFixture &screen, const QString &name)
{
    // The item is looked up anew at each call, so polling stays valid when the line is replaced or
    // removed; a missing line counts as not at rest.
    QQuickItem *line = screen.item(name);
    QObject *swipe = line ? line->property("swipe").value<QObject *>() : nullptr;
    // The position is 0 when the line covers its delete side completely. Comparing exactly makes a
    // caller wait for the end of the return animation, and the pressed check rules out a finger
    // that is down but has not moved yet.
    return swipe && !line->property("pressed").toBool() && swipe->property("position").toDouble() == 0.0;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The fixtures are local to the tests, so a cart, locale or search set in
// one does not reach the next.
class TestSalesScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 999 and 1000 sit on both sides of the switch from narrow to wide. The category column grows
    // with the window, 190 being 19% of 1000 and 380 being 19% of 2000. The basket does not keep
    // its 34%: at 2000 that would be 680, but 480 is expected.
    void layoutFollowsTheScreenWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("categories");
        QTest::addColumn<double>("basket");
        QTest::addRow("999") << 999 << false << 0.0 << 0.0;
        QTest::addRow("1000") << 1000 << true << 190.0 << 340.0;
        QTest::addRow("2000") << 2000 << true << 380.0 << 480.0;
    }

    void layoutFollowsTheScreenWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(double, categories);
        QFETCH(double, basket);
        ScreenFixture screen(QSize(width, 800));
        screen.startDemo();
        // Shows first that the page really fills the requested width, since the expectations below
        // depend on it. The cast is needed because QCOMPARE wants both sides to have the same
        // type.
        QCOMPARE(screen.item(QStringLiteral("salesPage"))->width(), double(width));
        QCOMPARE(screen.isShown(QStringLiteral("categoryColumn")), wide);
        QCOMPARE(screen.isShown(QStringLiteral("basketPanel")), wide);
        QCOMPARE(screen.isShown(QStringLiteral("categoryChips")), !wide);
        QCOMPARE(screen.isShown(QStringLiteral("basketBar")), !wide);
        // The columns are hidden in the narrow layout, so the zeros in the 999 row are
        // placeholders and are not compared.
        if (wide) {
            QCOMPARE(screen.item(QStringLiteral("categoryColumn"))->width(), categories);
            QCOMPARE(screen.item(QStringLiteral("basketPanel"))->width(), basket);
        }
    }

    void rightToLeftPutsTheBasketOnTheLeft()
    {
        ScreenFixture screen(QSize(1280, 800));
        screen.startDemo();
        // The locale changes after the screen is up, so this also shows that a running layout
        // mirrors itself without a restart.
        screen.config().setLocaleCode(QStringLiteral("fa"));
        screen.flush();
        const double categoriesX = centreOf(screen.item(QStringLiteral("categoryColumn"))).x();
        const double basketX = centreOf(screen.item(QStringLiteral("basketPanel"))).x();
        // 640 is the middle of the 1280 wide window. Comparing centres with it tests the side a
        // column is on without fixing its exact place.
        QVERIFY(categoriesX > 640);
        QVERIFY(basketX < 640);
    }

    void plainProductGoesStraightIntoTheBasket()
    {
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        // The second tap on the same product raises the quantity of the existing line: one line,
        // two items. The badge counts items, so it shows 2 and not 1.
        QCOMPARE(cart.lineCount(), 1);
        QCOMPARE(cart.itemCount(), 2);
        QCOMPARE(screen.item(QStringLiteral("basketBadge"))->property("text").toString(),
                 QStringLiteral("2"));
        QCOMPARE(screen.item(QStringLiteral("lineQty0"))->property("text").toString(), QStringLiteral("2"));
        // The details page must not appear on the way, since a product without options leaves
        // nothing to choose.
        QVERIFY(!screen.isShown(QStringLiteral("itemDetailsPage")));
    }

    void productWithOptionsGoesThroughItsDetailsPage()
    {
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        // Picks a service other than the one the page might assume by itself, so that the check of
        // the page's service below proves it was handed over from the cart.
        QVERIFY(screen.tap(QStringLiteral("service1")));
        QCOMPARE(cart.service(), ServiceType::collection);

        // Cancelled: nothing changes.
        QVERIFY(screen.tap(QStringLiteral("product_margherita")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("itemDetailsPage")));
        QObject *page = screen.find(QStringLiteral("itemDetailsPage"));
        QCOMPARE(page->property("productId").toString(), QStringLiteral("margherita"));
        QCOMPARE(page->property("service").toInt(), static_cast<int>(ServiceType::collection));
        // Opening the page must not touch the basket; a line is added when the page closes with a
        // selection.
        QVERIFY(cart.isEmpty());
        // The window's popPage is called by name and takes a QVariant, which carries the page's
        // result. An invalid one stands for leaving without a selection.
        QMetaObject::invokeMethod(screen.window(), "popPage", Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(!screen.find(QStringLiteral("itemDetailsPage")));
        QVERIFY(cart.isEmpty());

        // Closed with a selection: it goes into the basket.
        QVERIFY(screen.tap(QStringLiteral("product_margherita")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("itemDetailsPage")));
        // Stands in for the choices a user would make on the page: the full product plus the id of
        // one of its sizes. It travels back as the page's result, wrapped in a QVariant.
        ItemSelection large(productById(screen.state(), QStringLiteral("margherita")));
        large.sizeId = QStringLiteral("l");
        QMetaObject::invokeMethod(screen.window(), "popPage", Q_ARG(QVariant, QVariant::fromValue(large)));
        QTRY_COMPARE(cart.lineCount(), 1);
        // The selection holds the size id "l" and not its name, so the expected text proves that
        // the line finds the name through the product it carries.
        QCOMPARE(cart.lines().first().sizeName(), QStringLiteral("Large 14\""));
        QTRY_VERIFY(screen.isShown(QStringLiteral("basketLine0")));
    }

    void searchSpansCategoriesUntilACategoryIsChosen()
    {
        ScreenFixture screen;
        screen.startDemo();
        // The tap gives the field the keyboard focus; without it the typed keys would not reach
        // the search.
        QVERIFY(screen.tap(QStringLiteral("salesSearch")));
        // The mixed case shows that matching ignores upper and lower case, while the query itself
        // is kept as typed.
        screen.type(QStringLiteral("piZ"));
        screen.flush();
        QObject *model = screen.find(QStringLiteral("salesModel"));
        QCOMPARE(model->property("query").toString(), QStringLiteral("piZ"));
        // By its name (a meal deal) and by its category's name (the pizzas).
        QVERIFY(screen.isShown(QStringLiteral("product_pizzadeal")));
        QVERIFY(screen.isShown(QStringLiteral("product_margherita")));
        // Without this check a search that filtered nothing would pass too.
        QVERIFY(!screen.isShown(QStringLiteral("product_chips")));

        // Wide layout: a category ends the search, in the field too.
        QVERIFY(screen.tap(QStringLiteral("category_hot")));
        // The model's query and the field's text are separate values, so both are checked. If the
        // field kept its old text, typing "cof" next would search for "piZcof".
        QCOMPARE(model->property("query").toString(), QString());
        QCOMPARE(screen.item(QStringLiteral("salesSearch"))->property("text").toString(), QString());
        QVERIFY(screen.isShown(QStringLiteral("product_latte")));
        QVERIFY(!screen.isShown(QStringLiteral("product_pizzadeal")));

        // The next keystroke filters by the whole field again.
        QVERIFY(screen.tap(QStringLiteral("salesSearch")));
        screen.type(QStringLiteral("cof"));
        screen.flush();
        QCOMPARE(model->property("query").toString(), QStringLiteral("cof"));
        QVERIFY(screen.isShown(QStringLiteral("product_coffee")));
        // The latte was on show under the chosen category a moment ago, so its absence proves that
        // the new query is really applied.
        QVERIFY(!screen.isShown(QStringLiteral("product_latte")));
    }

    // A search that finds nothing says so, and ends with the clear button or Escape.
    void searchFindsNothingThenClears()
    {
        ScreenFixture screen;
        screen.startDemo();
        QObject *model = screen.find(QStringLiteral("salesModel"));
        // The clear button depends on there being text in the field, so the starting state is
        // checked before anything is typed.
        QVERIFY(!screen.isShown(QStringLiteral("salesSearchClear")));
        QVERIFY(screen.tap(QStringLiteral("salesSearch")));
        screen.type(QStringLiteral("zzq"));
        screen.flush();
        QVERIFY(screen.isShown(QStringLiteral("productsEmpty")));
        QCOMPARE(screen.find(QStringLiteral("productsEmpty"))->property("message").toString(),
                 QStringLiteral("No results"));

        QVERIFY(screen.tap(QStringLiteral("salesSearchClear")));
        QCOMPARE(model->property("query").toString(), QString());
        QCOMPARE(screen.item(QStringLiteral("salesSearch"))->property("text").toString(), QString());
        QVERIFY(!screen.isShown(QStringLiteral("productsEmpty")));
        QVERIFY(!screen.isShown(QStringLiteral("salesSearchClear")));

        // Types a query that does find something, so the second way of ending a search is tried
        // from a list with results and not from the empty message.
        QVERIFY(screen.tap(QStringLiteral("salesSearch")));
        screen.type(QStringLiteral("cof"));
        screen.flush();
        QVERIFY(screen.isShown(QStringLiteral("salesSearchClear")));
        QTest::keyClick(screen.window(), Qt::Key_Escape);
        screen.flush();
        QCOMPARE(model->property("query").toString(), QString());
        QCOMPARE(screen.item(QStringLiteral("salesSearch"))->property("text").toString(), QString());
    }

    void narrowChipKeepsTheSearch()
    {
        ScreenFixture screen(QSize(800, 700));
        screen.startDemo();
        QObject *model = screen.find(QStringLiteral("salesModel"));
        // The query is set on the model directly, because this test is about how a chip affects an
        // existing query and not about typing.
        model->setProperty("query", QStringLiteral("chi"));
        screen.flush();
        QVERIFY(screen.tap(QStringLiteral("chip_burger")));
        QCOMPARE(model->property("currentCategoryId").toString(), QStringLiteral("burger"));
        QCOMPARE(model->property("query").toString(), QStringLiteral("chi"));
        // Category and query apply together here: the first product is a burger whose name
        // contains "chi", the second is a burger without it. In the wide layout choosing a
        // category would have ended the search.
        QVERIFY(screen.isShown(QStringLiteral("product_bbqchicken")));
        QVERIFY(!screen.isShown(QStringLiteral("product_classicburger")));
    }

    void orderPlacesTheBasketAndToastsTheNumber()
    {
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        // With nothing in the basket there is nothing to place, so both order buttons start
        // disabled.
        QVERIFY(!screen.item(QStringLiteral("orderButton"))->isEnabled());
        QVERIFY(!screen.item(QStringLiteral("orderPayButton"))->isEnabled());

        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        // Table and customer are set on the cart itself, which skips their own screens. They are
        // here to prove that placing an order resets them along with the lines.
        cart.selectTable(QStringLiteral("T3"));
        cart.setCustomer(QStringLiteral("Ana"), QString(), QString());
        // The cart was changed from code, so the basket needs a chance to update before its rows
        // are checked.
        screen.flush();
        QVERIFY(screen.isShown(QStringLiteral("tableChip")));
        QCOMPARE(screen.item(QStringLiteral("tableChipText"))->property("text").toString(),
                 QStringLiteral("Table T3"));
        QVERIFY(screen.isShown(QStringLiteral("customerLine")));
        QVERIFY(screen.item(QStringLiteral("orderButton"))->isEnabled());

        QVERIFY(screen.tap(QStringLiteral("orderButton")));
        // Waiting for the toast comes first: it marks the order as finished, so the checks of the
        // emptied basket after it can be immediate.
        QTRY_COMPARE(screen.toastText(), QStringLiteral("Order placed #") + firstNumber);
        QVERIFY(!screen.toastIsError());
        QVERIFY(cart.isEmpty());
        QVERIFY(!screen.isShown(QStringLiteral("tableChip")));
        QVERIFY(!screen.isShown(QStringLiteral("customerLine")));
        QVERIFY(screen.isShown(QStringLiteral("basketEmpty")));
        QCOMPARE(screen.state().orders().first().number, firstNumber);
    }

    void secondOrderTapWhilePlacingSubmitsNothing()
    {
        FakeBackOffice server;
        serveStore(server);
        // The server takes the order but does not answer, which holds the screen in its placing
        // state for as long as the test needs.
        server.on("POST", createOrderPath, FakeReply::silence());
        ScreenFixture screen;
        QVERIFY(signIn(screen, server));
        const auto [categoryId, productId] = plainProduct(screen.state());
        // Stops here if the catalogue has no suitable product, which is clearer than a failed tap
        // on an item that does not exist.
        QVERIFY(!productId.isEmpty());
        QVERIFY(screen.tap(QStringLiteral("category_") + categoryId));
        QVERIFY(screen.tap(QStringLiteral("product_") + productId));
        QCOMPARE(screen.state().cart().itemCount(), 1);

        QVERIFY(screen.tap(QStringLiteral("orderButton")));
        // Waits until the first request has reached the server, so the attempts below truly happen
        // while an order is under way.
        QTRY_COMPARE(server.heldCount(), 1);
        QVERIFY(!screen.item(QStringLiteral("orderButton"))->isEnabled());
        QVERIFY(!screen.item(QStringLiteral("orderPayButton"))->isEnabled());
        // The result is left unchecked on purpose: the button is disabled, and what matters is how
        // many requests the server sees in the end.
        screen.tap(QStringLiteral("orderButton"));
        // Goes past the disabled button straight to the model, so the model's own refusal of a
        // second order is tested too and not just the button's state.
        QMetaObject::invokeMethod(screen.find(QStringLiteral("salesModel")), "placeUnpaid");
        screen.flush();

        // Answers the held request, index 0 being the first and so far the sole one. The number
        // 2001 differs from the demo numbering, so the toast has to come from this reply.
        server.release(0, FakeReply::envelope({{"id", "o-9"}, {"number", 2001}}));
        QTRY_COMPARE(screen.toastText(), QStringLiteral("Order placed #2001"));
        QVERIFY(screen.state().cart().isEmpty());
        // A second order would have been sent before the answer above went back, and held.
        QCOMPARE(server.requestsTo(createOrderPath).size(), 1);
        QVERIFY(!screen.item(QStringLiteral("orderButton"))->isEnabled()); // empty basket now
    }

    void failedOrderKeepsTheBasket()
    {
        FakeBackOffice server;
        serveStore(server);
        // The error text is made up for this test, so finding it in the toast proves that the
        // server's message reaches the user.
        server.on("POST", createOrderPath, FakeReply::envelopeError(500, QStringLiteral("Kitchen closed")));
        ScreenFixture screen;
        QVERIFY(signIn(screen, server));
        const auto [categoryId, productId] = plainProduct(screen.state());
        QVERIFY(screen.tap(QStringLiteral("category_") + categoryId));
        QVERIFY(screen.tap(QStringLiteral("product_") + productId));
        // Customer details are added so that the test can show they survive a refused order along
        // with the lines.
        screen.state().cart().setCustomer(QStringLiteral("Ana"), QString(), QString());

        QVERIFY(screen.tap(QStringLiteral("orderButton")));
        // Compares the beginning alone, which leaves room for the toast to carry more text after
        // the server's message.
        QTRY_VERIFY(screen.toastText().startsWith(QLatin1String("Kitchen closed")));
        QVERIFY(screen.toastIsError());
        QCOMPARE(screen.state().cart().itemCount(), 1);
        QCOMPARE(screen.state().cart().customerName(), QStringLiteral("Ana"));
        // Once the failure has been handled the button must work again, or the user could not
        // retry with the basket that was kept.
        QTRY_VERIFY(screen.item(QStringLiteral("orderButton"))->isEnabled());
    }

    void catalogueErrorOffersRetry()
    {
        FakeBackOffice server;
        serveStore(server);
        // Registered after serveStore(), because the later reply for a path replaces the earlier
        // one. In the opposite order the good catalogue would win and no error would appear.
        server.on("GET", catalogPath, FakeReply::envelopeError(500, QStringLiteral("Menu unavailable")));
        ScreenFixture screen;
        // Sign-in still counts as successful when the catalogue fails; the two are reported
        // separately, and the failure shows on the sales page.
        QVERIFY(signIn(screen, server));
        QTRY_VERIFY(screen.isShown(QStringLiteral("salesError")));
        QVERIFY(screen.item(QStringLiteral("salesErrorText"))
                    ->property("text")
                    .toString()
                    .contains(QLatin1String("Menu unavailable")));
        QVERIFY(!screen.isShown(QStringLiteral("salesMenu")));

        // Registers the good replies over the failing one, so the retry gets a catalogue from the
        // same server without a new sign-in.
        serveStore(server);
        QVERIFY(screen.tap(QStringLiteral("salesRetry")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("salesMenu")));
        QVERIFY(!screen.isShown(QStringLiteral("salesError")));
    }

    void basketLineEdits()
    {
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        // The lines keep the order of the taps: chips at 0, rings at 1, coleslaw at 2. The indexes
        // in the item names below follow that order and shift when a line goes.
        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QVERIFY(screen.tap(QStringLiteral("product_rings")));
        QVERIFY(screen.tap(QStringLiteral("product_coleslaw")));

        QVERIFY(screen.tap(QStringLiteral("linePlus1")));
        QCOMPARE(cart.lines().at(1).qty, 2);
        // The line shows its total, not the unit price: two rings at £3.20 make £6.40.
        QCOMPARE(screen.item(QStringLiteral("lineAmount1"))->property("text").toString(),
                 QStringLiteral("£6.40"));
        // Minus at quantity 1 removes the line.
        QVERIFY(screen.tap(QStringLiteral("lineMinus0")));
        QCOMPARE(cart.lineCount(), 2);
        // With the chips gone the rings move up from index 1 to 0, so the name basketLine0 now
        // stands for a different product.
        QCOMPARE(cart.lines().at(0).selection.product.id, QStringLiteral("rings"));

        // Swiping a line of quantity 2 from the end toward the start removes it whole.
        QTRY_VERIFY(screen.isShown(QStringLiteral("basketLine0")));
        QQuickItem *line = screen.item(QStringLiteral("basketLine0"));
        const QPointF start = line->mapToScene(QPointF(line->width() - 20, line->height() / 2));
        drag(screen.window(), start, start - QPointF(line->width() * 0.9, 0));
        QTRY_COMPARE(cart.lineCount(), 1);
        QCOMPARE(cart.lines().at(0).selection.product.id, QStringLiteral("coleslaw"));

        // A swipe the other way removes nothing.
        QTRY_VERIFY(screen.isShown(QStringLiteral("basketLine0")));
        // The swiped line has been removed, so the old pointer must not be used again; the item
        // now under this name is fetched afresh.
        line = screen.item(QStringLiteral("basketLine0"));
        const QPointF left = line->mapToScene(QPointF(20, line->height() / 2));
        drag(screen.window(), left, left + QPointF(line->width() * 0.9, 0));
        // Waits for the line to settle before counting. Checked straight after the release, the
        // count could still be 1 even if a removal were on its way.
        QTRY_VERIFY(swipeAtRest(screen, QStringLiteral("basketLine0")));
        screen.flush();
        QCOMPARE(cart.lineCount(), 1);

        // Clearing asks first; "Cancel" keeps the basket.
        QVERIFY(screen.tap(QStringLiteral("adjust_clear")));
        QTRY_VERIFY(screen.isOpened(QStringLiteral("clearBasketDialog")));
        QCOMPARE(screen.find(QStringLiteral("clearBasketDialog"))->property("title").toString(),
                 QStringLiteral("Clear the basket?"));
        QVERIFY(screen.tap(QStringLiteral("clearBasketCancel")));
        // The dialog has to be fully closed before the next tap on the clear button, since while
        // open it would be in the way.
        QTRY_VERIFY(screen.isClosed(QStringLiteral("clearBasketDialog")));
        QCOMPARE(cart.lineCount(), 1);
        QVERIFY(screen.tap(QStringLiteral("adjust_clear")));
        // A button that is still moving with the opening animation may not be where the tap lands,
        // so the test waits until it rests.
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("clearBasketConfirm")));
        QVERIFY(screen.tap(QStringLiteral("clearBasketConfirm")));
        QVERIFY(cart.isEmpty());
    }

    // The delete side a swipe shows goes with the line it removes: a shift of swipes leaves
    // nothing behind.
    void swipedLineLeavesNothingBehind()
    {
        ScreenFixture screen;
        screen.startDemo();
        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("basketLine0")));
        QQuickItem *line = screen.item(QStringLiteral("basketLine0"));
        const QPointF start = line->mapToScene(QPointF(line->width() - 20, line->height() / 2));
        const QPointF end = start - QPointF(line->width() * 0.9, 0);

        // The gesture is split here in place of drag(), because the delete side has to be picked
        // up while the finger is still down: after the release the line, and its swipe object with
        // it, may be gone.
        pressAndMove(screen.window(), start, end);
        QObject *swipe = line->property("swipe").value<QObject *>();
        QVERIFY(swipe);
        // QPointer turns null when the item it watches is destroyed, so it can be tested safely
        // afterwards, while a raw pointer would dangle.
        const QPointer<QQuickItem> side = swipe->property("rightItem").value<QQuickItem *>();
        QVERIFY(side);
        QTest::mouseRelease(screen.window(), Qt::LeftButton, Qt::NoModifier, end.toPoint(), 16);

        QTRY_VERIFY(screen.state().cart().isEmpty());
        // The basket being empty says nothing about the visual items. This waits for the delete
        // side itself to be destroyed, which would not happen if it outlived its line.
        QTRY_VERIFY(side.isNull());
    }

    void swipeRemovesFromTheLeftEdgeInRightToLeft()
    {
        ScreenFixture screen;
        screen.startDemo();
        screen.config().setLocaleCode(QStringLiteral("fa"));
        screen.flush();
        Cart &cart = screen.state().cart();
        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("basketLine0")));
        QQuickItem *line = screen.item(QStringLiteral("basketLine0"));
        // The end edge is on the left: swipe from there toward the right.
        const QPointF start = line->mapToScene(QPointF(20, line->height() / 2));
        // The same distance as in the left-to-right test but in the other direction; in that
        // layout this very movement leaves the line in place.
        drag(screen.window(), start, start + QPointF(line->width() * 0.9, 0));
        QTRY_VERIFY(cart.isEmpty());
    }

    // An empty button name means that the dialog is left with Escape, and an empty label means
    // that no sums row is expected afterwards.
    void amountDialogs_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("tips");
        QTest::addColumn<QString>("label");
        // Rounding concerns the label alone: the cart keeps 12.5 while the row reads 13%.
        QTest::addRow("discount shows rounded") << "discount"
                                                << "12.5"
                                                << "amountSave" << 12.5 << 0.0 << "Discount 13%";
        // A discount above the whole price is cut to 100 in the cart as well as in the label.
        QTest::addRow("discount clamped") << "discount"
                                          << "150"
                                          << "amountSave" << 100.0 << 0.0 << "Discount 100%";
        // Text that is not a number counts as 0, which takes the discount away and does not raise
        // an error.
        QTest::addRow("letters remove it") << "discount"
                                           << "abc"
                                           << "amountSave" << 0.0 << 0.0 << "";
        QTest::addRow("Remove answers 0") << "discount"
                                          << "12"
                                          << "amountRemove" << 0.0 << 0.0 << "";
        QTest::addRow("tips") << "tips"
                              << "2"
                              << "amountSave" << 0.0 << 2.0 << "Tips";
        QTest::addRow("escape changes nothing") << "discount"
                                                << "40"
                                                << "" << 0.0 << 0.0 << "";
    }

    void amountDialogs()
    {
        QFETCH(QString, tile);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(double, discount);
        QFETCH(double, tips);
        QFETCH(QString, label);
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QVERIFY(screen.isShown(QStringLiteral("basketTotal")));
        // Without adjustments the basket shows its total alone. The subtotal row appears together
        // with the first adjustment, which is why sumRow0 serves as the sign that there are any.
        QVERIFY(!screen.isShown(QStringLiteral("sumRow0")));

        QVERIFY(screen.tap(QStringLiteral("adjust_") + tile));
        QTRY_VERIFY(screen.isShown(QStringLiteral("amountField")));
        // Keys go to the item with focus, so typing earlier could lose the first characters.
        QTRY_VERIFY(screen.item(QStringLiteral("amountField"))->hasActiveFocus());
        // An amount of 0 opens as an empty field, so what is typed stands alone and is not
        // appended to a zero.
        QCOMPARE(screen.item(QStringLiteral("amountField"))->property("text").toString(), QString());
        screen.type(typed);
        if (button.isEmpty())
            QTest::keyClick(screen.window(), Qt::Key_Escape);
        else
            QVERIFY(screen.tap(button));
        // Waits until the dialog no longer exists, after which the answer has been applied and the
        // cart can be compared.
        QTRY_VERIFY(!screen.find(QStringLiteral("amountDialog")));
        QCOMPARE(cart.discountPercent(), discount);
        QCOMPARE(cart.tips(), tips);
        if (label.isEmpty()) {
            QVERIFY(!screen.isShown(QStringLiteral("sumRow0")));
        } else {
            // Subtotal first, then the row of the amount.
            QTRY_VERIFY(screen.isShown(QStringLiteral("sumRow1")));
            QQuickItem *row = screen.item(QStringLiteral("sumRow1"));
            // Takes the row's first child as its label, so putting another item in front of it in
            // the layout would break this check.
            QCOMPARE(row->childItems().first()->property("text").toString(), label);
        }
    }

    // Sums rows coming and going move neither the adjustments nor the order buttons.
    void basketButtonsStayPut_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("tablet") << QSize(1280, 800);
        QTest::addRow("wide") << QSize(1920, 1080);
    }

    void basketButtonsStayPut()
    {
        QFETCH(QSize, size);
        ScreenFixture screen(size);
        screen.startDemo();
        Cart &cart = screen.state().cart();
        QVERIFY(screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        const QStringList targets{QStringLiteral("adjust_extra"), QStringLiteral("adjust_discount"),
                                  QStringLiteral("adjust_tips"),  QStringLiteral("adjust_note"),
                                  QStringLiteral("adjust_clear"), QStringLiteral("orderButton"),
                                  QStringLiteral("orderPayButton")};
        // Records where the buttons are with no adjustments set; both later comparisons are made
        // against this one picture.
        const QMap<QString, QRectF> before = screen.places(targets);
        // Guards against a hollow pass: if the places came back as empty rectangles, before and
        // after would be equal whatever the layout did.
        QVERIFY(!before.value(QStringLiteral("adjust_clear")).isEmpty());
        // Three amounts give three rows after the subtotal, so the last one is sumRow3. The
        // missing third value leaves the note alone, which would otherwise change the basket too.
        cart.setAdjustments(10.0, 2.0, std::nullopt, 1.5);
        screen.flush();
        QVERIFY(screen.isShown(QStringLiteral("sumRow3")));
        QCOMPARE(screen.places(targets), before);
        // Zeros take the rows away again, whereas std::nullopt would leave the amounts as they
        // are.
        cart.setAdjustments(0.0, 0.0, std::nullopt, 0.0);
        screen.flush();
        QVERIFY(!screen.isShown(QStringLiteral("sumRow0")));
        QCOMPARE(screen.places(targets), before);
    }

    void amountDialogStartsWithTheCurrentValue()
    {
        ScreenFixture screen;
        screen.startDemo();
        // Just the second value is given, which is the one behind the extra tile; the others stay
        // unchanged.
        screen.state().cart().setAdjustments(std::nullopt, 10.0, std::nullopt, std::nullopt);
        QVERIFY(screen.tap(QStringLiteral("adjust_extra")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("amountField")));
        // The value is filled in with its decimal, "10.0" and not "10", unlike an amount of 0,
        // which leaves the field empty.
        QCOMPARE(screen.item(QStringLiteral("amountField"))->property("text").toString(),
                 QStringLiteral("10.0"));
    }

    void noteDialogSavesTheTextAsTyped()
    {
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        // The space at the end is deliberate: it shows that neither opening the dialog nor saving
        // trims the text.
        cart.setAdjustments(std::nullopt, std::nullopt, QStringLiteral("Ring "), std::nullopt);
        QVERIFY(screen.tap(QStringLiteral("adjust_note")));
        // The field does not exist until the dialog has been created, so the first half of the
        // condition keeps the second from using a null pointer while polling.
        QTRY_VERIFY(screen.item(QStringLiteral("noteField")) &&
                    screen.item(QStringLiteral("noteField"))->hasActiveFocus());
        QCOMPARE(screen.item(QStringLiteral("noteField"))->property("text").toString(),
                 QStringLiteral("Ring "));
        // Moves the cursor behind the existing text, so that "twice " is appended and the result
        // does not depend on where the cursor starts.
        QTest::keyClick(screen.window(), Qt::Key_End);
        screen.type(QStringLiteral("twice "));
        QVERIFY(screen.tap(QStringLiteral("noteSave")));
        // The note is in the cart as soon as the tap returns, whereas the dialog may take a little
        // longer to disappear.
        QCOMPARE(cart.note(), QStringLiteral("Ring twice "));
        QTRY_VERIFY(!screen.find(QStringLiteral("noteDialog")));
        // Saved, the note shows in the basket.
        QVERIFY(screen.isShown(QStringLiteral("basketNote")));
        QCOMPARE(screen.item(QStringLiteral("basketNote"))->property("text").toString(),
                 QStringLiteral("📝 Ring twice "));

        // Closed another way: unchanged.
        QVERIFY(screen.tap(QStringLiteral("adjust_note")));
        QTRY_VERIFY(screen.item(QStringLiteral("noteField")) &&
                    screen.item(QStringLiteral("noteField"))->hasActiveFocus());
        screen.type(QStringLiteral("x"));
        QTest::keyClick(screen.window(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.find(QStringLiteral("noteDialog")));
        QCOMPARE(cart.note(), QStringLiteral("Ring twice "));
    }

    // A tap on the dim barrier beside the customer panel closes it without saving what was typed.
    void barrierTapClosesTheCustomerPanel()
    {
        ScreenFixture screen;
        screen.startDemo();
        QVERIFY(screen.tap(QStringLiteral("customerButton")));
        // The panel moves into place when it opens, so the test waits for its save button to rest
        // before tapping the fields.
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("customerSave")));
        QVERIFY(screen.tap(QStringLiteral("customerName")));
        screen.type(QStringLiteral("Ana"));
        // 20 pixels from the left edge and halfway down is beside the panel, on the barrier.
        screen.tapAt(QPointF(20, screen.window()->height() / 2));
        QTRY_VERIFY(!screen.find(QStringLiteral("customerEditor")));
        QCOMPARE(screen.state().cart().customerName(), QString());
    }

    void customerPanelSavesOrCancels()
    {
        ScreenFixture screen;
        screen.startDemo();
        Cart &cart = screen.state().cart();
        QQuickItem *icon = screen.item(QStringLiteral("customerIcon"));
        // The icon's colour before any customer is set. It is read from the screen, so the test
        // does not depend on a particular shade of grey.
        const QColor grey = icon->property("color").value<QColor>();

        QVERIFY(screen.tap(QStringLiteral("customerButton")));
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("customerSave")));
        // The panel's two actions share its bottom row equally.
        QCOMPARE(qRound(screen.item(QStringLiteral("customerCancel"))->width()),
                 qRound(screen.item(QStringLiteral("customerSave"))->width()));
        // Two buttons of zero width would also be equal, so a sensible minimum is required as
        // well.
        QVERIFY(screen.item(QStringLiteral("customerCancel"))->width() > 100);
        QVERIFY(screen.tap(QStringLiteral("customerPhone")));
        screen.type(QStringLiteral(" 0770 "));
        QVERIFY(screen.tap(QStringLiteral("customerSave")));
        QTRY_VERIFY(!screen.find(QStringLiteral("customerEditor")));
        // The spaces around the number are kept, as with the note: the panel saves what was typed.
        QCOMPARE(cart.phone(), QStringLiteral(" 0770 "));
        QCOMPARE(cart.customerName(), QString());
        QCOMPARE(screen.item(QStringLiteral("customerLine"))->property("text").toString(),
                 QStringLiteral(" 0770 "));
        // A phone number alone does not mark the customer as set; the icon takes the brand colour
        // once there is a name.
        QCOMPARE(icon->property("color").value<QColor>(), grey);

        QVERIFY(screen.tap(QStringLiteral("customerButton")));
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("customerSave")));
        // Reopening fills the fields from the cart, so the saved number must be there before the
        // next edit.
        QCOMPARE(screen.item(QStringLiteral("customerPhone"))->property("text").toString(),
                 QStringLiteral(" 0770 "));
        QVERIFY(screen.tap(QStringLiteral("customerName")));
        screen.type(QStringLiteral("Ana"));
        QVERIFY(screen.tap(QStringLiteral("customerCancel")));
        QTRY_VERIFY(!screen.find(QStringLiteral("customerEditor")));
        QCOMPARE(cart.customerName(), QString());

        // Opened, the first field has the keyboard; Escape closes without saving, Enter saves.
        QVERIFY(screen.tap(QStringLiteral("customerButton")));
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("customerSave")));
        QTRY_VERIFY(screen.item(QStringLiteral("customerPhone"))->hasActiveFocus());
        screen.type(QStringLiteral("1"));
        QTest::keyClick(screen.window(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.find(QStringLiteral("customerEditor")));
        // The extra "1" was in the field when Escape was pressed, so the unchanged number proves
        // that edits stay in the panel until they are saved.
        QCOMPARE(cart.phone(), QStringLiteral(" 0770 "));

        QVERIFY(screen.tap(QStringLiteral("customerButton")));
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("customerSave")));
        QVERIFY(screen.tap(QStringLiteral("customerName")));
        screen.type(QStringLiteral("Ana"));
        QTest::keyClick(screen.window(), Qt::Key_Return);
        QTRY_COMPARE(cart.customerName(), QStringLiteral("Ana"));
        QCOMPARE(icon->property("color").value<QColor>(), screen.config().brand().primaryColor);
        // The two spaces after the dot are right: one belongs to the separator, the other is the
        // leading space of the phone number.
        QCOMPARE(screen.item(QStringLiteral("customerLine"))->property("text").toString(),
                 QStringLiteral("Ana ·  0770 "));
    }

    void narrowBasketSheet()
    {
        ScreenFixture screen(QSize(480, 860));
        screen.startDemo();
        Cart &cart = screen.state().cart();
        // An empty basket: the bar is still green and opens the sheet, whose order buttons are grey.
        QVERIFY(screen.item(QStringLiteral("basketBar"))->isEnabled());
        QCOMPARE(screen.item(QStringLiteral("basketBar"))->property("label").toString(),
                 QStringLiteral("Basket (0)  ·  £0.00"));
        QVERIFY(screen.tap(QStringLiteral("basketBar")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("sheetBasketPanel")));
        QVERIFY(!screen.item(QStringLiteral("orderButton"))->isEnabled());
        QVERIFY(screen.isShown(QStringLiteral("basketEmpty")));

        // A tap outside closes it.
        QTest::mouseClick(screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(240, 20));
        QTRY_VERIFY(!screen.find(QStringLiteral("sheetBasketPanel")));

        QVERIFY(screen.tap(QStringLiteral("chip_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        // Adding a product updates both the count and the total on the bar, although the sheet
        // with the lines is closed.
        QCOMPARE(screen.item(QStringLiteral("basketBar"))->property("label").toString(),
                 QStringLiteral("Basket (1)  ·  £2.80"));

        // "Order and Pay" opens the checkout above the sheet.
        QVERIFY(screen.tap(QStringLiteral("basketBar")));
        // Being shown is not enough here: the order buttons move with the sheet, so the tap has to
        // wait until it has arrived.
        QTRY_VERIFY(sheetIsUp(screen));
        QVERIFY(screen.tap(QStringLiteral("orderPayButton")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("checkoutPage")));
        // The page covers the shell, sheet included; back from it, the sheet is still open.
        QTRY_VERIFY(!screen.isShown(QStringLiteral("sheetBasketPanel")));
        QMetaObject::invokeMethod(screen.window(), "popPage", Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(!screen.find(QStringLiteral("checkoutPage")));
        // Coming back uncovers the sheet again, and both the sheet and the button must have
        // settled before the next tap.
        QTRY_VERIFY(sheetIsUp(screen) && screen.isAtRest(QStringLiteral("orderButton")));

        // "Order" inside the sheet closes it, then shows the number.
        QVERIFY(screen.tap(QStringLiteral("orderButton")));
        // The checkout was left without paying, so no number has been used up and this is still
        // the first order.
        QTRY_COMPARE(screen.toastText(), QStringLiteral("Order placed #") + firstNumber);
        QTRY_VERIFY(!screen.find(QStringLiteral("sheetBasketPanel")));
        QVERIFY(cart.isEmpty());
    }

    // On a phone the checkout opens from the basket sheet. Once its order is placed and confirmed
    // the sheet is gone too, and the very next tap already reaches the menu.
    void sheetClosesOnceItsOrderIsPlaced()
    {
        ScreenFixture screen(QSize(480, 860));
        screen.startDemo();
        Cart &cart = screen.state().cart();
        QVERIFY(screen.tap(QStringLiteral("chip_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QVERIFY(screen.tap(QStringLiteral("basketBar")));
        // Checks the button as well as the sheet, since the tap that follows needs the button
        // itself to have stopped moving.
        QTRY_VERIFY(sheetIsUp(screen) && screen.isAtRest(QStringLiteral("orderPayButton")));
        QVERIFY(screen.tap(QStringLiteral("orderPayButton")));
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("methodCash")));
        QVERIFY(screen.tap(QStringLiteral("methodCash")));
        QVERIFY(screen.tap(QStringLiteral("payButton")));
        QTRY_VERIFY(screen.isOpened(QStringLiteral("placedDialog")));
        // The basket is emptied when the order is placed, before the confirmation is dismissed.
        QVERIFY(cart.isEmpty());

        QVERIFY(screen.tap(QStringLiteral("placedClose")));
        // Checked at once and not polled: closing the confirmation must already have removed the
        // checkout when the tap returns.
        QVERIFY(!screen.find(QStringLiteral("checkoutPage")));
        // The tap comes without waiting, because a sheet or barrier still closing would swallow
        // it. Its removal is awaited afterwards, as leftovers may take a moment to go but must not
        // block the menu.
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QCOMPARE(cart.lines().size(), 1);
        QTRY_VERIFY(!screen.find(QStringLiteral("sheetBasketPanel")));
    }

    void tabsKeepTheSearchAndCategory()
    {
        ScreenFixture screen;
        screen.startDemo();
        QVERIFY(screen.tap(QStringLiteral("category_kebab")));
        QObject *model = screen.find(QStringLiteral("salesModel"));
        QVERIFY(screen.tap(QStringLiteral("tab1")));
        QVERIFY(screen.tap(QStringLiteral("tab0")));
        // Switching tabs must keep the sales model's state; a page rebuilt on return would fall
        // back to its starting category.
        QCOMPARE(model->property("currentCategoryId").toString(), QStringLiteral("kebab"));
        QVERIFY(screen.isShown(QStringLiteral("product_donerwrap")));
    }
};

// Supplies main() with a GUI application, which the screens need. The include after it brings in
// the moc output, required because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestSalesScreens)
#include "tst_sales_screens.moc"
