/*
 * Runs the checkout page against a fake back office and a fake payment agent, to check what is
 * left of a payment once the order post has been refused. A SignedIn signs in and rings up one
 * item; the test then sets how many posts to refuse, connects the agent if it wants one, opens the
 * page and pays. Results are read on two sides: the page's model and dialogs, and the requests the
 * fakes have recorded. The refusal counters are consulted as a post arrives, so they have to be
 * set before paying.
 */
#include "support/fake_agent.h"
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace testsupport;
using Json = nlohmann::ordered_json;

// What the checkout does when the payment went through and placing the order did not: the payment
// is kept, shown, and "Pay" then only places the order.

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString createOrderPath = s("api/services/app/Olvento/CreateOrder");

// Json::parse throws on malformed text, so a damaged fixture stops the test instead of serving an
// empty catalog.
Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromLatin1(name)).toStdString());
}

// A store's back office whose order endpoint fails as often as the test says, then stores orders.
struct Store
{
    FakeBackOffice server;
    // Counts down by one per refused post: with 2, the first and second posts get error 500 and
    // the third is stored.
    int failures = 0;
    // Refusals for an expired session, before the failures above.
    int expiries = 0;
    int nextNumber = 2001;
    std::vector<Json> orders;

    // The handlers capture this and read the counters at the time of each request, so a test may
    // change them after construction, but a Store must stay at its address.
    Store()
    {
        server.on("POST", s("api/services/app/Account/IsTenantAvailable"),
                  FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
        server.on("POST", s("api/TokenAuth/Authenticate"),
                  FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
        server.on(
            "GET", s("api/services/app/Session/GetCurrentLoginInformations"),
            FakeReply::envelope({{"user", {{"name", "Sam"}}}, {"tenant", {{"name", "Harbour Grill"}}}}));
        server.on("GET", s("api/services/app/Olvento/GetCatalog"),
                  FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        server.on("GET", s("api/services/app/Olvento/GetFloorPlan"),
                  FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        // Built per request, unlike the fixed replies above, so an order stored since the last
        // call is in the next list.
        server.on("GET", s("api/services/app/Olvento/GetOrders"), [this](const RecordedRequest &) {
            Json items = Json::array();
            for (const Json &order : orders)
                items.push_back(order);
            return FakeReply::envelope({{"totalCount", orders.size()}, {"items", items}});
        });
        server.on("POST", createOrderPath, [this](const RecordedRequest &) {
            // Comes first, so that an expired session is met before a failing database: with both
            // counters at 1 the posts get 401, then 500, then a stored order.
            if (expiries > 0) {
                --expiries;
                return FakeReply::envelopeError(401, s("Current user did not login to the application!"));
            }
            if (failures > 0) {
                --failures;
                return FakeReply::envelopeError(500, s("The order could not be saved."), s("Database busy"));
            }
            const int number = nextNumber++;
            // The total is a fixed 8.5 and not read from the posted body, so this list cannot
            // prove what amount the checkout sent.
            orders.insert(orders.begin(), {{"id", "o-" + std::to_string(number)},
                                           {"receiptNumber", number},
                                           {"type", 1},
                                           {"total", 8.5},
                                           {"statusName", "PENDING"},
                                           {"paymentMethodTitle", "Card"},
                                           {"transactionTime", "2026-12-15T12:00:00.000Z"}});
            return FakeReply::envelope({{"id", "o-" + std::to_string(number)}, {"number", number}});
        });
    }

    // Counts attempts, the refused ones included, not stored orders.
    int orderPosts() const { return static_cast<int>(server.requestsTo(createOrderPath).size()); }
};

// Signed in to the store, a basket of one item, the checkout open.
struct SignedIn
{
    // Members are destroyed in reverse order, so the screen goes first, while both servers its
    // application talks to still exist.
    Store store;
    FakeAgent agent;
    ScreenFixture screen;

    SignedIn()
    {
        // Listening alone connects nothing: the application learns the agent's address in
        // connectAgent(), and until then a card payment is confirmed by hand.
        agent.listen();
        screen.config().setApiBaseUrl(store.server.baseUrl());
        screen.state().api().setTimeout(std::chrono::seconds(5));
        screen.state().agent().setTimings({std::chrono::milliseconds(10), std::chrono::milliseconds(800)});
        const auto signedIn = await(screen.state().signIn(s("harbour"), s("sam"), s("secret")));
        // QVERIFY would only return from the constructor and let the test run on with a half-built
        // fixture; qFatal ends the program.
        if (!signedIn.ok())
            qFatal("Sign-in failed: %s", qPrintable(signedIn.errorText()));
        // Loading goes on after signIn() has answered, and first() below needs a catalog that is
        // not empty.
        if (!QTest::qWaitFor([this] { return !screen.state().busy(); }))
            qFatal("The store's data did not load");
        screen.state().cart().add(ItemSelection(screen.state().catalog().products.first()));
        screen.flush();
    }

    // A pos.pay request is answered with the fields of answer; any other request gets no frame.
    // Returns false if the link is not up within the default wait.
    bool connectAgent(const Json &answer)
    {
        agent.setResponder([answer](const Json &request) -> QList<AgentFrame> {
            if (request.value("action", "") != "pos.pay")
                return {};
            // Works on a copy, as the captured answer is const and serves each request. The action
            // and id are set last, so they win over fields of the same name, and the echoed id is
            // what ties the reply to its payment.
            Json reply = answer;
            reply["action"] = "pos.pay.result";
            reply["id"] = request.at("id");
            return {AgentFrame::json(reply)};
        });
        screen.config().setAgentUrl(agent.url());
        return QTest::qWaitFor([this] { return screen.state().agent().state() == AgentState::connected; });
    }

    void open()
    {
        QVariant page;
        QMetaObject::invokeMethod(screen.window(), "pushPage", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, QUrl(s("qrc:/Olvento/checkout/CheckoutPage.qml"))),
                                  Q_ARG(QVariant, QVariantMap()), Q_ARG(QVariant, QVariant()));
        // Tapped only once it has slid in.
        QVERIFY(QTest::qWaitFor([this] { return screen.isAtRest(s("checkoutPage")); }));
    }

    // Looked up afresh at each call, so no pointer outlives its page. The property helpers below
    // dereference the result, so they need an open checkout.
    QObject *model() const { return screen.find(s("checkoutModel")); }
    bool busy() const { return model()->property("busy").toBool(); }
    bool cardApproved() const { return model()->property("cardApproved").toBool(); }
    bool isOpen() const { return screen.isShown(s("checkoutPage")); }
    // Open once its opening transition is over; closed once its closing one is.
    bool dialogOpen(const char *name) const { return screen.isOpened(s(name)); }
    bool dialogClosed(const char *name) const { return screen.isClosed(s(name)); }
    // Matches the whole action name, so pos.pay.cancel is not counted.
    int payRequests() const { return static_cast<int>(agent.receivedActions().count(s("pos.pay"))); }

    // Taps "Pay" and waits until the payment is over.
    void pay()
    {
        // Busy covers the card step and the order post, so on return the order was stored or
        // refused. Not for a payment confirmed by hand: there busy stays true until the question
        // is answered, and this wait would run out.
        QVERIFY(screen.tap(s("payButton")));
        QTRY_VERIFY(!busy());
    }
};

} // namespace

// Each test builds its own SignedIn, so request counts start at zero and no payment carries over
// from one test to the next.
class TestCheckoutRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agentPaymentIsKeptWhenTheOrderFails()
    {
        SignedIn f;
        QVERIFY(f.connectAgent({{"success", true}}));
        // The whole run in numbers: posts 1 and 2 are refused, post 3 is stored, while the
        // terminal is asked once.
        f.store.failures = 2;
        f.open();
        const double total = f.screen.state().cart().total();

        f.pay();
        QCOMPARE(f.payRequests(), 1);
        QCOMPARE(f.store.orderPosts(), 1);
        QCOMPARE(f.screen.toastText(), s("The order could not be saved.\nDatabase busy"));
        QVERIFY(f.screen.toastIsError());
        QVERIFY(f.dialogClosed("placedDialog"));
        QCOMPARE(f.screen.state().cart().total(), total);
        // The payment is shown as taken, and the method can no longer be changed.
        QVERIFY(f.cardApproved());
        QVERIFY(f.screen.isShown(s("cardApprovedNote")));
        QVERIFY(f.screen.find(s("cardApprovedText"))->property("text").toString().contains(s("£8.50")));
        QVERIFY(!f.screen.item(s("methodCash"))->isEnabled());
        // The tap reaches the disabled button and must leave the method at 1, the card.
        QVERIFY(f.screen.tap(s("methodCash")));
        QCOMPARE(f.model()->property("method").toInt(), 1);
        // Writing the property goes round the disabled button, so this checks that the model
        // itself refuses the change.
        f.model()->setProperty("method", 0);
        QCOMPARE(f.model()->property("method").toInt(), 1);

        // Every retry places the order only; the card terminal is not asked again.
        f.pay();
        QCOMPARE(f.store.orderPosts(), 2);
        QCOMPARE(f.payRequests(), 1);
        QVERIFY(f.cardApproved());
        f.pay();
        QTRY_VERIFY(f.dialogOpen("placedDialog"));
        QCOMPARE(f.store.orderPosts(), 3);
        QCOMPARE(f.payRequests(), 1);
        QVERIFY(!f.cardApproved());
        QVERIFY(f.screen.state().cart().isEmpty());
        // Placed as a paid card order every time.
        for (const RecordedRequest &post : f.store.server.requestsTo(createOrderPath)) {
            QVERIFY(post.json().at("paymentMethod") == "Card");
            QVERIFY(post.json().at("paid") == true);
        }
    }

    // The session expires between the card approval and the order: the password is asked over the
    // checkout, and once given the approved payment's order is placed without charging again.
    void expiredSessionIsRenewedOverTheCheckout()
    {
        SignedIn f;
        QVERIFY(f.connectAgent({{"success", true}}));
        // One 401, so post 1 is refused and post 2, sent after the renewal, is stored.
        f.store.expiries = 1;
        f.open();
        const double total = f.screen.state().cart().total();

        f.pay();
        QTRY_VERIFY(f.dialogOpen("sessionRenewalDialog"));
        QVERIFY(f.isOpen());
        QVERIFY(f.cardApproved());
        QCOMPARE(f.screen.state().cart().total(), total);
        // Still the same mode: the expired token alone does not sign the operator out.
        QCOMPARE(f.screen.state().mode(), SessionMode::haldor);
        QVERIFY(f.screen.find(s("sessionRenewalText"))->property("text").toString().contains(s("sam")));
        QVERIFY(!f.screen.item(s("sessionRenewalSignIn"))->isEnabled());

        // A wrong password says why and keeps asking.
        f.store.server.on("POST", s("api/TokenAuth/Authenticate"),
                          FakeReply::envelopeError(500, s("Invalid user name or password")));
        // No field is named here: the text arrives only if the dialog has given its password field
        // the focus.
        f.screen.type(s("wrong"));
        QTest::keyClick(f.screen.window(), Qt::Key_Return);
        QTRY_COMPARE(f.screen.find(s("sessionRenewalError"))->property("text").toString(),
                     s("Invalid user name or password"));
        QVERIFY(f.dialogOpen("sessionRenewalDialog"));
        QCOMPARE(f.store.orderPosts(), 1);

        // The new token differs from the first one, "token", so the header of the last post shows
        // which of them was used.
        f.store.server.on("POST", s("api/TokenAuth/Authenticate"),
                          FakeReply::envelope({{"accessToken", "fresh"}, {"userId", 3}, {"expireInSeconds", 600}}));
        f.screen.item(s("sessionRenewalPassword"))->setProperty("text", s("secret"));
        QVERIFY(f.screen.tap(s("sessionRenewalSignIn")));
        QTRY_VERIFY(f.dialogOpen("placedDialog"));
        QVERIFY(f.dialogClosed("sessionRenewalDialog"));
        // Signing in again is enough to send the order; "Pay" is not tapped a second time.
        QCOMPARE(f.store.orderPosts(), 2);
        QCOMPARE(f.payRequests(), 1);
        const RecordedRequest placed = f.store.server.requestsTo(createOrderPath).constLast();
        QCOMPARE(placed.header("Authorization"), QByteArray("Bearer fresh"));
        QVERIFY(placed.json().at("paid") == true);
        QVERIFY(f.screen.state().cart().isEmpty());
    }

    // "Sign out" instead goes the shell's way: with a basket, it is asked first.
    void expiredSessionCanBeLeft()
    {
        SignedIn f;
        f.store.expiries = 1;
        f.open();
        QVERIFY(f.screen.tap(s("methodCash")));
        f.pay();
        QTRY_VERIFY(f.dialogOpen("sessionRenewalDialog"));
        QVERIFY(f.screen.tap(s("sessionRenewalSignOut")));
        QTRY_VERIFY(f.dialogOpen("signOutQuestion"));
        QCOMPARE(f.screen.state().mode(), SessionMode::haldor);
        QVERIFY(!f.screen.state().cart().isEmpty());
    }

    void confirmedManualPaymentIsKeptWhenTheOrderFails()
    {
        SignedIn f;
        f.store.failures = 1;
        f.open();
        // pay() would wait here in vain, because the checkout stays busy while the question is
        // open.
        QVERIFY(f.screen.tap(s("payButton")));
        QTRY_VERIFY(f.dialogOpen("manualCardDialog"));
        QVERIFY(f.screen.tap(s("manualCardPaid")));
        QTRY_VERIFY(!f.busy());
        QCOMPARE(f.store.orderPosts(), 1);
        QVERIFY(f.cardApproved());

        // The operator is not asked again.
        QSignalSpy asked(f.screen.find(s("manualCardDialog")), SIGNAL(aboutToShow()));
        QVERIFY(f.screen.tap(s("payButton")));
        QTRY_VERIFY(f.dialogOpen("placedDialog"));
        // The spy also catches a question that opened and closed again between two checks, which
        // dialogClosed() would miss.
        QCOMPARE(asked.count(), 0);
        QVERIFY(f.dialogClosed("manualCardDialog"));
        QCOMPARE(f.store.orderPosts(), 2);
    }

    void otherMethodsKeepNothing_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addRow("cash") << s("methodCash");
        QTest::addRow("link") << s("methodLink");
    }

    void otherMethodsKeepNothing()
    {
        QFETCH(QString, method);
        SignedIn f;
        f.store.failures = 1;
        f.open();
        QVERIFY(f.screen.tap(method));
        f.pay();
        QCOMPARE(f.store.orderPosts(), 1);
        QVERIFY(!f.cardApproved());
        QVERIFY(!f.screen.isShown(s("cardApprovedNote")));
        // With no card approval held, the method can still be changed, and leaving asks nothing.
        QVERIFY(f.screen.item(s("methodCard"))->isEnabled());
        QVERIFY(f.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(!f.isOpen());
        QVERIFY(f.dialogClosed("leaveDialog"));
    }

    void leavingAfterTheFailureAsksFirst()
    {
        SignedIn f;
        QVERIFY(f.connectAgent({{"status", "approved"}}));
        f.store.failures = 1;
        f.open();
        f.pay();
        QVERIFY(f.cardApproved());

        QVERIFY(f.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(f.dialogOpen("leaveDialog"));
        QVERIFY(f.screen.tap(s("leaveStay")));
        QTRY_VERIFY(f.dialogClosed("leaveDialog"));
        QVERIFY(f.isOpen());
        QVERIFY(f.cardApproved());

        // The system back action asks too; a tap outside the dialog means stay.
        QTest::keyClick(f.screen.window(), Qt::Key_Escape);
        QTRY_VERIFY(f.dialogOpen("leaveDialog"));
        QTest::mouseClick(f.screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(f.dialogClosed("leaveDialog"));
        QVERIFY(f.isOpen());

        QVERIFY(f.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(f.dialogOpen("leaveDialog"));
        QVERIFY(f.screen.tap(s("leaveConfirm")));
        QTRY_VERIFY(!f.isOpen());
        QVERIFY(!f.screen.state().cart().isEmpty());
        QCOMPARE(f.payRequests(), 1);
        // Leaving sends nothing: still one payment and one refused order, with the basket kept.
        QCOMPARE(f.store.orderPosts(), 1);
    }

    void secondPayWhilePlacingStartsNothing()
    {
        SignedIn f;
        // The post is received but left unanswered, which keeps the checkout busy until release().
        f.store.server.on("POST", createOrderPath, FakeReply::silence());
        f.open();
        QVERIFY(f.screen.tap(s("methodLink")));
        QVERIFY(f.screen.tap(s("payButton")));
        QTRY_COMPARE(f.store.server.heldCount(), 1);
        QVERIFY(f.busy());
        QMetaObject::invokeMethod(f.model(), "pay");
        f.screen.flush();
        f.store.server.release(0, FakeReply::envelope({{"id", "o-9"}, {"number", 9}}));
        QTRY_VERIFY(f.dialogOpen("placedDialog"));
        QCOMPARE(f.screen.find(s("placedTitle"))->property("text").toString(),
                 s("Order placed #9 — unpaid, payment link pending"));
        // A second order would have been sent before the answer above went back, and held.
        QCOMPARE(f.store.orderPosts(), 1);
        const Json posted = f.store.server.requestsTo(createOrderPath).first().json();
        QVERIFY(posted.at("paymentMethod") == "Pay by link");
        QVERIFY(posted.at("paid") == false);
    }
};

QTEST_MAIN(TestCheckoutRecovery)
#include "tst_checkout_recovery.moc"
