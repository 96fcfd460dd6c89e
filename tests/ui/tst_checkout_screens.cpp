/*
 * Takes a demo-mode terminal through the checkout, from a single cash payment to bills split
 * between guests and card approvals that arrive after a cancel. A test rings up a basket through
 * Checkout, connects the fake agent if it needs one, opens the page and taps. With a card, "Pay"
 * leads to a pos.pay request, the agent's reply under the same id, a journal entry, an order and
 * its print messages, and the tests look in at these points. Without a connected agent the card
 * payment is put to the operator as a question, so the agent has to be connected before paying.
 */
#include "support/fake_agent.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace testsupport;
using Json = nlohmann::ordered_json;

// addColumn and QFETCH store the answers in a QVariant, which needs the type known to the
// meta-type system. This has to stand at file scope before the first use; the Json alias names the
// same type.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Returns a copy of the product. An unknown id ends the program through qFatal, so a renamed demo
// product is reported by its id.
Product productOf(const Catalog &catalog, const char *id)
{
    for (const Product &product : catalog.products) {
        if (product.id == QLatin1String(id))
            return product;
    }
    qFatal("no product %s", id);
}

// The terminal in demo mode with the checkout open over a basket, and a local agent on loopback
// that the test switches on when it needs it.
struct Checkout
{
    ScreenFixture screen;
    FakeAgent agent;

    // The agent listens from the start, but the terminal does not know its address until
    // connectAgent(), so a test that never calls it runs without an agent.
    explicit Checkout(QSize size = QSize(1280, 800))
        : screen(size)
    {
        agent.listen();
        // The second value limits the wait for a payment answer. 800 ms lets an unanswered payment
        // time out well inside the default QTRY wait.
        screen.state().agent().setTimings({std::chrono::milliseconds(10), std::chrono::milliseconds(800)});
        screen.startDemo();
    }

    Cart &cart() { return screen.state().cart(); }

    // Without a size the selection keeps whatever ItemSelection sets for the product.
    void add(const char *productId, const char *sizeId = nullptr)
    {
        ItemSelection selection(productOf(screen.state().catalog(), productId));
        if (sizeId)
            selection.sizeId = QString::fromLatin1(sizeId);
        cart().add(selection);
    }

    // 13.50 + 3.50 + 4.50 + 2.00
    void basketOf2350()
    {
        add("pizzadeal");
        add("garlicbread");
        add("fudge");
        add("oj");
        // Guards the figures of the tests that use this basket: a changed demo price is reported
        // here first, and not only as a wrong change or share later on.
        QCOMPARE(cart().total(), 23.5);
    }

    // 13.50 + 10.50 + 4.50 + 1.50
    void basketOf30()
    {
        add("pizzadeal");
        add("margherita", "l");
        add("fudge");
        add("coke");
        QCOMPARE(cart().total(), 30.0);
    }

    // Connected, with payments that wait a minute: only what the test does ends a wait.
    bool connectPatientAgent()
    {
        // Replaces the 800 ms of the constructor, and does so before the link comes up and before
        // any payment.
        screen.state().agent().setTimings({std::chrono::milliseconds(10), std::chrono::seconds(60)});
        return connectAgent();
    }

    // Only sets the address and waits for the link. Unless answerPayments() or a responder is set
    // as well, the agent receives payments and stays silent, which is how tests hold a payment
    // open.
    bool connectAgent()
    {
        screen.config().setAgentUrl(agent.url());
        return QTest::qWaitFor([this] { return screen.state().agent().state() == AgentState::connected; });
    }

    void open()
    {
        QMetaObject::invokeMethod(screen.window(), "pushPage", Q_RETURN_ARG(QVariant, _page),
                                  Q_ARG(QVariant, QUrl(s("qrc:/Olvento/checkout/CheckoutPage.qml"))),
                                  Q_ARG(QVariant, QVariantMap()), Q_ARG(QVariant, QVariant()));
        // Tapped only once it has slid in.
        QVERIFY(QTest::qWaitFor([this] { return screen.isAtRest(s("checkoutPage")); }));
    }

    bool isOpen() const { return screen.isShown(s("checkoutPage")); }
    // Found again at each call; null while no checkout is open. busy() dereferences it, so it may
    // be called only between open() and the page's closing.
    QObject *model() const { return screen.find(s("checkoutModel")); }
    bool busy() const { return model()->property("busy").toBool(); }
    // An object that is not there gives an empty string, so a comparison fails with both texts
    // shown instead of crashing.
    QString text(const char *name) const
    {
        // Without the marks that keep amounts left to right in Farsi and Arabic.
        QObject *object = screen.find(s(name));
        return object ? object->property("text").toString().remove(QChar(0x200E)) : QString();
    }
    // Open once its opening transition is over; closed once its closing one is.
    bool dialogOpen(const char *name) const { return screen.isOpened(s(name)); }
    bool dialogClosed(const char *name) const { return screen.isClosed(s(name)); }
    int orderCount() { return static_cast<int>(screen.state().orders().size()); }
    const OrderSummary &lastOrder() { return screen.state().orders().first(); }

    // The card payment requests the agent received.
    QList<Json> payRequests() const
    {
        // Kept in order of arrival, so at(0) is the first share's request and at(1) the second's.
        // Cancels have another action and are left out.
        QList<Json> requests;
        for (const Json &message : agent.receivedJson()) {
            if (message.value("action", "") == "pos.pay")
                requests.append(message);
        }
        return requests;
    }
    QStringList printedReports() const
    {
        // In order of arrival as well: tests compare the whole list, so a receipt printed before
        // the kitchen ticket would fail them.
        QStringList reports;
        for (const Json &message : agent.receivedJson()) {
            if (message.value("action", "") == "print")
                reports.append(QString::fromStdString(message.at("reportDescription").get<std::string>()));
        }
        return reports;
    }

    // True once everything the terminal has sent the agent so far has arrived: messages on the one
    // link arrive in order, so once a marker sent last is in, so is everything before it.
    bool agentCaughtUp()
    {
        // The counter makes every marker new, so one left from an earlier call cannot end the wait
        // too soon. Tests call this before claiming that something was not sent.
        const std::string marker = "test.marker." + std::to_string(++_markers);
        if (!screen.state().agent().send({{"action", marker}}))
            return false;
        return QTest::qWaitFor([&] { return agent.receivedActions().contains(QString::fromStdString(marker)); });
    }

    // Answers every card payment request with the given record, under the request's id.
    void answerPayments(Json answer)
    {
        // The answer is captured by value and outlives the call. Its fields are written after
        // action and id, so an answer holding either of these would replace it.
        agent.setResponder([answer](const Json &request) -> QList<AgentFrame> {
            if (request.value("action", "") != "pos.pay")
                return {};
            Json reply = {{"action", "pos.pay.result"}, {"id", request.at("id")}};
            for (const auto &[key, value] : answer.items())
                reply[key] = value;
            return {AgentFrame::json(reply)};
        });
    }

private:
    QVariant _page;
    int _markers = 0;
};

} // namespace

// A slot with a matching _data function runs once per row, the others once. Each run builds its
// own Checkout, and demo mode starts from the same orders, so the first order placed is number
// 1043 wherever a test names it.
class TestCheckoutScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The items panel adds up as the basket does: subtotal, discount, extra and tips before the
    // total, and none of them for a basket without adjustments.
    void itemsPanelShowsTheSumsBeforeTheTotal()
    {
        Checkout c;
        c.basketOf30();
        c.open();
        // Without adjustments the row is not merely hidden: it does not exist.
        QVERIFY(!c.screen.find(s("checkoutSum0")));

        // Worked through: 30.00 less 10% is 27.00, plus 2.00 extra and 1.50 tips makes 30.50. The
        // discount is taken from the subtotal alone. The third argument stays unset.
        c.cart().setAdjustments(10.0, 2.0, std::nullopt, 1.5);
        const QList<QPair<QString, QString>> expected{{s("Subtotal"), s("£30.00")},
                                                      {s("Discount 10%"), s("-£3.00")},
                                                      {s("Extra"), s("£2.00")},
                                                      {s("Tips"), s("£1.50")}};
        // The rows appear only after the basket has changed; once the last of the four is shown,
        // the others can be read.
        QTRY_VERIFY(c.screen.isShown(s("checkoutSum3")));
        for (int i = 0; i < expected.size(); ++i) {
            const QByteArray name = "checkoutSum" + QByteArray::number(i);
            QCOMPARE(c.screen.find(QString::fromLatin1(name))->property("label").toString(), expected.at(i).first);
            QCOMPARE(c.text((name + "Value").constData()), expected.at(i).second);
        }
        QCOMPARE(c.text("totalRowValue"), s("£30.50"));
        // Above the total, in the order listed.
        QVERIFY(c.screen.item(s("checkoutSum3"))->mapToScene({0, 0}).y() <
                c.screen.item(s("totalRow"))->mapToScene({0, 0}).y());
    }

    // Choosing a method, typing cash, dividing or adjusting the basket moves no key: the finger
    // finds each where it was.
    void keysStayPut_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("phone") << QSize(480, 860);
        QTest::addRow("wide") << QSize(1280, 800);
    }

    void keysStayPut()
    {
        QFETCH(QSize, size);
        Checkout c(size);
        c.basketOf30();
        c.open();
        const QStringList keys{s("methodCash"), s("methodCard"), s("methodLink"), s("cash5"),
                               s("cash50"),     s("exactKey"),   s("divide2Key"), s("divideNKey"),
                               s("splitByItemKey"), s("clearKey")};
        const QMap<QString, QRectF> before = c.screen.places(keys);
        // Guards the comparisons below: if the names found nothing, empty places would equal empty
        // places and the test would pass.
        QVERIFY(!before.value(s("clearKey")).isEmpty());
        // Choosing cash brings up the cash row and dividing brings up the per-person row, so these
        // taps change what stands around the keys. The closing clearKey undoes the cash and the
        // division.
        for (const char *tap : {"methodCash", "cash10", "methodLink", "methodCard", "divide2Key", "clearKey"}) {
            QVERIFY2(c.screen.tap(s(tap)), tap);
            QCOMPARE(c.screen.places(keys), before);
        }
        c.cart().setAdjustments(10.0, 2.0, std::nullopt, 1.5);
        c.screen.flush();
        QCOMPARE(c.screen.places(keys), before);
    }

    void opensOnCardWithTheBasket()
    {
        Checkout c;
        // Two equal selections become one line with quantity 2: 2 × 10.50 is 21.00, and the cola's
        // 1.50 brings the total to 22.50.
        c.add("margherita", "l");
        c.add("margherita", "l");
        c.add("coke");
        c.open();
        QVERIFY(c.isOpen());
        // Throughout these tests method 0 is cash and 1 is the card.
        QCOMPARE(c.model()->property("method").toInt(), 1);
        QCOMPARE(c.text("checkoutTotal"), s("Total: £22.50"));
        QCOMPARE(c.text("totalRowValue"), s("£22.50"));
        QVERIFY(c.screen.isShown(s("checkoutLine0")));
        QCOMPARE(c.screen.find(s("checkoutLine0"))->property("prefix").toString(), s("2×  "));
        QCOMPARE(c.screen.find(s("checkoutLine0"))->property("label").toString(),
                 s("Margherita · Large 14\""));
        QCOMPARE(c.text("checkoutLine0Value"), s("£21.00"));
        QCOMPARE(c.screen.find(s("checkoutLine1"))->property("label").toString(), s("Coca-Cola 330ml"));
        QVERIFY(!c.screen.isShown(s("perPersonRow")));
        QVERIFY(!c.screen.isShown(s("cashRow")));
        QVERIFY(c.screen.item(s("payButton"))->isEnabled());

        // Without an agent the card is confirmed by hand; with one, the terminal takes it.
        QVERIFY(c.screen.isShown(s("agentStatus")));
        QCOMPARE(c.screen.find(s("agentStatus"))->property("label").toString(),
                 s("No local agent – confirm the payment manually"));
        QCOMPARE(c.screen.find(s("agentStatus"))->property("color").value<QColor>().rgba(), QRgb(0xFFFB8C00));
        // Connected with the page already open, so the line has to follow the link's state while
        // it is shown.
        QVERIFY(c.connectAgent());
        QTRY_COMPARE(c.screen.find(s("agentStatus"))->property("label").toString(),
                     s("Card terminal via local agent"));
        QCOMPARE(c.screen.find(s("agentStatus"))->property("color").value<QColor>().rgba(), QRgb(0xFF3DB24B));
        // Only the card needs the terminal, so its status goes when cash is chosen.
        QVERIFY(c.screen.tap(s("methodCash")));
        QVERIFY(!c.screen.isShown(s("agentStatus")));
        QVERIFY(c.screen.isShown(s("cashRow")));
    }

    void cashWithChange()
    {
        Checkout c;
        QVERIFY(c.connectAgent());
        c.basketOf2350();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("methodCash")));
        QVERIFY(c.screen.tap(s("cash20")));
        // The note keys add up: 20 + 5 gives 25.00, and 25.00 − 23.50 leaves 1.50 change.
        QVERIFY(c.screen.tap(s("cash5")));
        QCOMPARE(c.text("cashRowValue"), s("£25.00"));
        QCOMPARE(c.text("changeRowValue"), s("£1.50"));

        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.text("placedTitle"), s("Order placed #1043"));
        QVERIFY(c.screen.isShown(s("placedChange")));
        QCOMPARE(c.text("placedChange"), s("Change: £1.50"));
        QCOMPARE(c.orderCount(), before + 1);
        QCOMPARE(c.lastOrder().paymentMethod, s("Cash"));
        QCOMPARE(c.lastOrder().total, 23.5);
        QVERIFY(c.cart().isEmpty());
        // A paid order prints both; the messages may reach the agent after the dialog is up, hence
        // the retry.
        QTRY_COMPARE(c.printedReports(), QStringList({s("KitchenTicket"), s("Receipt58m")}));
        // The agent is connected, yet cash does not go to the card terminal.
        QVERIFY(c.payRequests().isEmpty());
        // Behind the confirmation the emptied basket shows no figures ("Total £0.00", the change).
        QVERIFY(!c.screen.isShown(s("checkoutTotal")));
        QVERIFY(!c.screen.isShown(s("changeRowValue")));

        // Enter closes it, and the checkout with it.
        QTest::keyClick(c.screen.window(), Qt::Key_Return);
        QVERIFY(c.dialogClosed("placedDialog"));
        QTRY_VERIFY(!c.isOpen());
        QVERIFY(c.screen.isShown(s("homeShell")));
    }

    void cashShortOfTheAmountDue()
    {
        Checkout c;
        c.basketOf2350();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("methodCash")));
        QVERIFY(c.screen.tap(s("cash20")));
        // 20.00 − 23.50 would be −3.50; the row stops at zero.
        QCOMPARE(c.text("changeRowValue"), s("£0.00"));
        QVERIFY(c.screen.tap(s("payButton")));
        QCOMPARE(c.screen.toastText(), s("Cash given (£20.00) is less than the amount due (£23.50)"));
        QVERIFY(c.screen.toastIsError());
        // Refused before any work begins, so there is no busy phase to wait for and the toast can
        // be read at once.
        QVERIFY(!c.busy());
        QVERIFY(c.screen.isShown(s("payButton")));
        QCOMPARE(c.orderCount(), before);
        QCOMPARE(c.cart().total(), 23.5);
        QVERIFY(c.dialogClosed("placedDialog"));
    }

    void cashWithinATenthOfAPennyAndNoCash()
    {
        Checkout c;
        c.basketOf2350();
        c.open();
        c.model()->setProperty("method", 0);
        // 0.0005 short of 23.50, less than a tenth of a penny. That counts as the exact amount: it
        // is accepted, and no change is shown.
        QMetaObject::invokeMethod(c.model(), "addCash", Q_ARG(double, 23.4995));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QVERIFY(!c.screen.isShown(s("placedChange")));
        QCOMPARE(c.lastOrder().paymentMethod, s("Cash"));
        QVERIFY(c.screen.tap(s("placedClose")));
        // The first checkout has to be gone before the next opens, or lookups by name could find
        // objects of the old page.
        QTRY_VERIFY(!c.isOpen());

        // No cash entered skips the check: paid, no change.
        c.basketOf2350();
        c.open();
        QVERIFY(c.screen.tap(s("methodCash")));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QVERIFY(!c.screen.isShown(s("placedChange")));
    }

    // A bill divided in two is collected in two card payments of half each, and placed once, paid,
    // when both are in.
    void splitInTwoCollectsBothSharesByCard()
    {
        Checkout c;
        QVERIFY(c.connectAgent());
        c.answerPayments({{"status", "approved"}});
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("divide2Key")));
        QVERIFY(c.screen.isShown(s("perPersonRow")));
        QCOMPARE(c.screen.find(s("perPersonRow"))->property("label").toString(), s("Per person (÷2)"));
        QCOMPARE(c.text("perPersonRowValue"), s("£15.00"));
        // The exact key follows the share that is due, 15.00, and not the whole bill of 30.00.
        QVERIFY(c.screen.tap(s("exactKey")));
        QCOMPARE(c.model()->property("cashGiven").toDouble(), 15.0);

        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 1);
        QTRY_VERIFY(!c.busy());
        // dump() shows the type as well as the value: "15.0" is a JSON floating-point number,
        // where an integer would read 15 and a string would have quotes.
        QCOMPARE(c.payRequests().at(0).at("total").dump(), std::string("15.0"));
        // The id travels as a string of digits. toLongLong() returns 0 for anything that is not a
        // number, so such an id fails here too.
        QVERIFY(QString::fromStdString(c.payRequests().at(0).at("id").get<std::string>()).toLongLong() >
                1'600'000'000'000);
        // Half is in: nothing is placed, the second share is due, the first is on record.
        QCOMPARE(c.orderCount(), before);
        QVERIFY(c.dialogClosed("placedDialog"));
        QCOMPARE(c.screen.toastText(), s("Share 1 of 2 collected"));
        QCOMPARE(c.screen.find(s("shareRow"))->property("label").toString(), s("Share 2 of 2"));
        QCOMPARE(c.text("shareRowValue"), s("£15.00"));
        QCOMPARE(c.screen.find(s("collectedShare0"))->property("label").toString(), s("Share 1 · Card"));
        // The shares still to come depend on the division, so it is locked once one of them is
        // paid.
        QVERIFY(!c.screen.item(s("divide2Key"))->isEnabled());
        // One journal entry stands for the whole bill. After the first share it is approved for
        // 15.00 with one share; after the second there is one placed entry with two shares and
        // 30.00.
        const QList<JournalEntry> approved = c.screen.state().journal().entries({EntryState::approved});
        QCOMPARE(approved.size(), 1);
        QCOMPARE(approved.at(0).payment.approvedAmount.value_or(-1), 15.0);
        QCOMPARE(approved.at(0).draft.shares.size(), 1);

        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.payRequests().size(), 2);
        QCOMPARE(c.payRequests().at(1).at("total").dump(), std::string("15.0"));
        QCOMPARE(c.orderCount(), before + 1);
        QCOMPARE(c.lastOrder().total, 30.0);
        // Shares paid the same way name the method once: "Card", not "Card+Card".
        QCOMPARE(c.lastOrder().paymentMethod, s("Card"));
        QVERIFY(!c.screen.isShown(s("placedChange")));
        QVERIFY(c.cart().isEmpty());
        // One order, one kitchen ticket and one receipt, which lists both shares.
        QTRY_COMPARE(c.printedReports(), QStringList({s("KitchenTicket"), s("Receipt58m")}));
        const QList<JournalEntry> placed = c.screen.state().journal().entries({EntryState::placed});
        QCOMPARE(placed.size(), 1);
        QCOMPARE(placed.at(0).draft.shares.size(), 2);
        QCOMPARE(placed.at(0).payment.approvedAmount.value_or(-1), 30.0);
        // The receipt's record is built here from the journaled draft, so its shares can be
        // checked without reading the print message.
        const Json receipt = AppState::ticketRecord(s("1043"), placed.at(0).draft, placed.at(0).createdAt);
        QCOMPARE(receipt.at("shares").dump(),
                 std::string("[{\"method\":\"Card\",\"amount\":15.0},{\"method\":\"Card\",\"amount\":15.0}]"));
        QVERIFY(c.screen.state().journal().entries({EntryState::approved}).isEmpty());
    }

    // A declined share leaves the one taken before it recorded and places nothing; leaving asks and
    // keeps it; the bill carries on from the second share, and cash finishes it.
    void declinedShareKeepsTheCollectedOnes()
    {
        Checkout c;
        QVERIFY(c.connectAgent());
        int asked = 0;
        c.agent.setResponder([&asked](const Json &request) -> QList<AgentFrame> {
            if (request.value("action", "") != "pos.pay")
                return {};
            ++asked;
            // Approves the first request only; from the second on the answer is a decline.
            return {AgentFrame::json({{"action", "pos.pay.result"}, {"id", request.at("id")}, {"success", asked == 1}})};
        });
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("divide2Key")));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.screen.toastText(), s("Share 1 of 2 collected"));
        // The button is replaced by a spinner while busy, so the next tap needs an idle checkout.
        QTRY_VERIFY(!c.busy());
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 2);
        QTRY_COMPARE(c.screen.toastText(), s("Payment declined"));
        QTRY_VERIFY(!c.busy());
        QCOMPARE(c.orderCount(), before);
        QCOMPARE(c.screen.find(s("collectedShare0"))->property("label").toString(), s("Share 1 · Card"));
        QCOMPARE(c.screen.find(s("shareRow"))->property("label").toString(), s("Share 2 of 2"));
        QList<JournalEntry> approved = c.screen.state().journal().entries({EntryState::approved});
        QCOMPARE(approved.size(), 1);
        QCOMPARE(approved.at(0).payment.approvedAmount.value_or(-1), 15.0);
        // Nor can the order queue place it as paid in full meanwhile.
        const auto early = await(c.screen.state().placeApprovedOrder(approved.at(0).id));
        QVERIFY(!early.ok());
        QVERIFY2(early.errorText().startsWith(s("Only 15.00 of 30.00")), qPrintable(early.errorText()));
        QCOMPARE(c.orderCount(), before);
        // The refused attempt leaves the entry approved, so the bill can still be finished at the
        // checkout.
        QCOMPARE(c.screen.state().journal().entry(approved.at(0).id)->state, EntryState::approved);

        // A link would place it unpaid: refused, said on screen.
        QVERIFY(c.screen.tap(s("methodLink")));
        QVERIFY(c.screen.tap(s("payButton")));
        QCOMPARE(c.screen.toastText(), s("Pay by link cannot be used once shares are collected"));
        QVERIFY(c.screen.toastIsError());
        QCOMPARE(c.orderCount(), before);
        // "C" clears the cash but not the shares.
        QVERIFY(c.screen.tap(s("clearKey")));
        // Without a collected share the same key puts parts back to 1; here the division has to
        // hold, or the second share would lose its amount.
        QCOMPARE(c.model()->property("parts").toInt(), 2);

        QVERIFY(c.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(c.dialogOpen("sharesLeaveDialog"));
        QCOMPARE(c.text("sharesLeaveDialogText"),
                 s("1 of 2 shares are collected (£15.00). They are kept: the checkout carries on with the next "
                   "share when it is opened again."));
        QVERIFY(c.screen.tap(s("sharesLeaveDialogConfirm")));
        QTRY_VERIFY(!c.isOpen());
        QCOMPARE(c.cart().total(), 30.0);

        // Opened again: the second share is due, the first is not asked for again.
        c.open();
        // The new page starts from the kept shares and not from a fresh bill, which would ask for
        // £30.00 undivided.
        QCOMPARE(c.screen.find(s("shareRow"))->property("label").toString(), s("Share 2 of 2"));
        QCOMPARE(c.text("checkoutTotal"), s("Total: £30.00"));
        QVERIFY(c.screen.tap(s("methodCash")));
        QVERIFY(c.screen.tap(s("cash20")));
        // Cash is measured against the open share: 20.00 − 15.00 gives 5.00 change. Against the
        // whole 30.00 it would be refused as too little.
        QCOMPARE(c.text("changeRowValue"), s("£5.00"));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.text("placedChange"), s("Change: £5.00"));
        QCOMPARE(c.orderCount(), before + 1);
        QCOMPARE(c.lastOrder().total, 30.0);
        // Different methods are joined in the order in which the shares were taken.
        QCOMPARE(c.lastOrder().paymentMethod, s("Card+Cash"));
        // The two requests are the approved first share and the declined second; cash added none.
        QCOMPARE(c.payRequests().size(), 2);
        QVERIFY(c.cart().isEmpty());
        QVERIFY(c.screen.state().journal().entries({EntryState::approved}).isEmpty());
    }

    // Split by item: three guests, each given their lines by tapping, pay their lines' part of a
    // total with tips that do not divide. The agent is asked for each guest's amount in turn, and one
    // paid order is placed whose receipt lists the three shares.
    void splitByItemCollectsEachGuestsAmount()
    {
        Checkout c;
        QVERIFY(c.connectAgent());
        c.answerPayments({{"status", "approved"}});
        c.basketOf30();
        // Brings the total to 31.01, which the lines' parts of 30.00 cannot share out in whole
        // pennies.
        c.cart().setAdjustments(std::nullopt, std::nullopt, std::nullopt, 1.01);
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("splitByItemKey")));
        QTRY_VERIFY(c.screen.isAtRest(s("splitLine3")));
        QVERIFY(!c.screen.item(s("splitStart"))->isEnabled());
        // The dialog opens with two guests; this adds the third.
        QVERIFY(c.screen.tap(s("splitAddGuest")));
        // The pizza deal to Guest 1, the large Margherita to Guest 2, fudge and cola to Guest 3.
        const QList<QPair<const char *, QStringList>> taps{
            {"splitGuest0", {s("splitLine0")}},
            {"splitGuest1", {s("splitLine1")}},
            {"splitGuest2", {s("splitLine2"), s("splitLine3")}},
        };
        for (const auto &[guest, lines] : taps) {
            // Tapping a guest selects it, and the lines tapped next go to that guest, so the guest
            // comes before the lines.
            QVERIFY(c.screen.tap(s(guest)));
            for (const QString &line : lines)
                QVERIFY(c.screen.tap(line));
        }
        QCOMPARE(c.text("splitLineOwners3"), s("Guest 3: 1"));
        QCOMPARE(c.text("splitStatus"), s("Everything is assigned"));
        // £13.50, £10.50 and £6.00 of £30.00, over £31.01.
        const QStringList amounts{s("£13.95"), s("£10.85"), s("£6.21")};
        // Guest 1 owes 13.50 / 30.00 × 31.01 = 13.9545, so 13.95; Guest 2 owes 10.8535, so 10.85.
        // Guest 3's own part would be 6.202, but the last guest takes what remains: 31.01 − 13.95
        // − 10.85 = 6.21.
        for (int guest = 0; guest < amounts.size(); ++guest)
            QCOMPARE(c.text(qPrintable(s("splitGuestShare%1").arg(guest))), amounts.at(guest));
        QVERIFY(c.screen.tap(s("splitStart")));
        QTRY_VERIFY(c.dialogClosed("itemSplitDialog"));
        QCOMPARE(c.screen.find(s("shareRow"))->property("label").toString(), s("Share 1 of 3"));
        QCOMPARE(c.text("shareRowValue"), s("£13.95"));

        for (int share = 0; share < amounts.size(); ++share) {
            QVERIFY(c.screen.tap(s("payButton")));
            // The request is counted first: it proves that the payment started, so the wait for
            // idle cannot end before it has begun.
            QTRY_COMPARE(c.payRequests().size(), share + 1);
            QTRY_VERIFY(!c.busy());
            // Checked after the first share only: with the last one the order is placed and the
            // count goes up.
            if (share == 0) {
                QCOMPARE(c.screen.toastText(), s("Share 1 of 3 collected"));
                QVERIFY(!c.screen.item(s("splitByItemKey"))->isEnabled());
                QCOMPARE(c.orderCount(), before);
            }
        }
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QStringList asked;
        for (const Json &request : c.payRequests())
            asked << QString::fromStdString(request.at("total").dump());
        // The amounts arrive in guest order and sum to the 31.01 that the order is placed with.
        QCOMPARE(asked, QStringList({s("13.95"), s("10.85"), s("6.21")}));
        QCOMPARE(c.orderCount(), before + 1);
        QCOMPARE(c.lastOrder().total, 31.01);
        QCOMPARE(c.lastOrder().paymentMethod, s("Card"));
        QVERIFY(c.cart().isEmpty());
        QTRY_COMPARE(c.printedReports(), QStringList({s("KitchenTicket"), s("Receipt58m")}));
        const QList<JournalEntry> placed = c.screen.state().journal().entries({EntryState::placed});
        QCOMPARE(placed.size(), 1);
        QCOMPARE(placed.at(0).payment.approvedAmount.value_or(-1), 31.01);
        const Json receipt = AppState::ticketRecord(s("1043"), placed.at(0).draft, placed.at(0).createdAt);
        QCOMPARE(receipt.at("shares").dump(), std::string("[{\"method\":\"Card\",\"amount\":13.95},"
                                                          "{\"method\":\"Card\",\"amount\":10.85},"
                                                          "{\"method\":\"Card\",\"amount\":6.21}]"));
        QVERIFY(c.screen.state().journal().entries({EntryState::approved}).isEmpty());
    }

    // Shares in whole pennies: £12.50 in three is taken as £4.16, £4.16 and £4.18, the card confirmed
    // by hand for each share's own amount.
    void sharesByHandNameTheirAmounts()
    {
        Checkout c;
        c.add("garlicbread");
        c.add("garlicbread");
        c.add("oj");
        c.add("oj");
        c.add("coke");
        QCOMPARE(c.cart().total(), 12.5);
        c.open();
        QVERIFY(c.screen.tap(s("divideNKey")));
        QTRY_VERIFY(c.dialogOpen("sharesDialog"));
        QCOMPARE(c.screen.find(s("sharesDialog"))->property("title").toString(), s("Divide / N"));
        // Saved unchanged, with the 3 the dialog offers.
        QVERIFY(c.screen.tap(s("sharesSave")));
        QTRY_VERIFY(c.dialogClosed("sharesDialog"));
        QCOMPARE(c.text("perPersonRowValue"), s("£4.16"));
        // 12.50 / 3 is 4.1666…; each share is cut to 4.16, and the last one pays the rest: 12.50 −
        // 8.32 = 4.18.
        const QStringList amounts{s("£4.16"), s("£4.16"), s("£4.18")};
        for (const QString &amount : amounts) {
            QVERIFY(c.screen.tap(s("payButton")));
            QTRY_VERIFY(c.dialogOpen("manualCardDialog"));
            QCOMPARE(c.text("manualCardQuestion"),
                     s("Take %1 on the card machine.\nWas the payment successful?").arg(amount));
            QVERIFY(c.screen.tap(s("manualCardPaid")));
            QTRY_VERIFY(c.dialogClosed("manualCardDialog"));
            // The first two shares leave the page idle; the third goes on to the confirmation, so
            // either state ends the wait.
            QTRY_VERIFY(!c.busy() || c.dialogOpen("placedDialog"));
        }
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.lastOrder().total, 12.5);
        const QList<JournalEntry> placed = c.screen.state().journal().entries({EntryState::placed});
        QCOMPARE(placed.size(), 1);
        QCOMPARE(placed.at(0).draft.shares.size(), 3);
        QCOMPARE(placed.at(0).draft.shares.at(2).amount, 4.18);
        QCOMPARE(placed.at(0).payment.approvedAmount.value_or(-1), 12.5);
    }

    void divideByN()
    {
        Checkout c;
        c.basketOf30();
        c.open();
        // Cash entered beforehand shows below that dividing the bill does not touch it.
        QMetaObject::invokeMethod(c.model(), "addCash", Q_ARG(double, 10));

        // Zero, a negative number, text and an empty field are each taken as no division: the
        // dialog closes and parts stays 1.
        for (const char *answer : {"0", "-2", "abc", ""}) {
            QVERIFY(c.screen.tap(s("divideNKey")));
            QTRY_VERIFY(c.dialogOpen("sharesDialog"));
            // Offers 3 on each opening, whatever was entered the time before.
            QCOMPARE(c.text("sharesField"), s("3"));
            QVERIFY(c.screen.item(s("sharesField"))->hasActiveFocus());
            c.screen.find(s("sharesField"))->setProperty("text", s(answer));
            QVERIFY(c.screen.tap(s("sharesSave")));
            QTRY_VERIFY(c.dialogClosed("sharesDialog"));
            QCOMPARE(c.model()->property("parts").toInt(), 1);
        }

        // Closing the dialog any other way changes nothing either.
        QVERIFY(c.screen.tap(s("divideNKey")));
        QTRY_VERIFY(c.dialogOpen("sharesDialog"));
        // Escape is used up by the dialog; the checkout behind it stays open.
        QTest::keyClick(c.screen.window(), Qt::Key_Escape);
        QTRY_VERIFY(c.dialogClosed("sharesDialog"));
        QCOMPARE(c.model()->property("parts").toInt(), 1);
        QVERIFY(c.isOpen());

        QVERIFY(c.screen.tap(s("divideNKey")));
        QTRY_VERIFY(c.dialogOpen("sharesDialog"));
        c.screen.find(s("sharesField"))->setProperty("text", s("4"));
        QVERIFY(c.screen.tap(s("sharesSave")));
        QTRY_VERIFY(c.dialogClosed("sharesDialog"));
        QCOMPARE(c.screen.find(s("perPersonRow"))->property("label").toString(), s("Per person (÷4)"));
        // 30.00 / 4 is 7.50, and the 10.00 in cash from the start is still there.
        QCOMPARE(c.text("perPersonRowValue"), s("£7.50"));
        QCOMPARE(c.model()->property("cashGiven").toDouble(), 10.0);

        // "C" restores one share and no cash.
        QVERIFY(c.screen.tap(s("clearKey")));
        QCOMPARE(c.model()->property("parts").toInt(), 1);
        QCOMPARE(c.model()->property("cashGiven").toDouble(), 0.0);
        QVERIFY(!c.screen.isShown(s("perPersonRow")));
    }

    void cardAnswersFromTheAgent_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("toast"); // empty: approved
        // Three ways an agent may report an approval; each has to lead to a placed order.
        QTest::addRow("success") << Json{{"success", true}} << QString();
        QTest::addRow("status approved") << Json{{"status", "approved"}} << QString();
        QTest::addRow("approved flag") << Json{{"approved", true}} << QString();
        // A decline without a message of its own gets the checkout's standard text; the next row
        // shows that a given message is used instead.
        QTest::addRow("declined") << Json{{"success", false}} << s("Payment declined");
        QTest::addRow("declined with message")
            << Json{{"success", false}, {"message", "Insufficient funds"}} << s("Insufficient funds");
        // The null answer means that no responder is installed, so the payment ends by the 800 ms
        // limit.
        QTest::addRow("no answer") << Json() << s("Payment timed out");
    }

    void cardAnswersFromTheAgent()
    {
        QFETCH(Json, answer);
        QFETCH(QString, toast);
        Checkout c;
        QVERIFY(c.connectAgent());
        if (!answer.is_null())
            c.answerPayments(answer);
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(!c.busy());
        QCOMPARE(c.payRequests().size(), 1);
        QCOMPARE(c.payRequests().at(0).at("total").dump(), std::string("30.0"));
        if (toast.isEmpty()) {
            QTRY_VERIFY(c.dialogOpen("placedDialog"));
            QCOMPARE(c.orderCount(), before + 1);
            QCOMPARE(c.lastOrder().paymentMethod, s("Card"));
            QVERIFY(c.cart().isEmpty());
        } else {
            QCOMPARE(c.screen.toastText(), toast);
            QVERIFY(c.screen.toastIsError());
            QCOMPARE(c.orderCount(), before);
            // A failed payment leaves the basket and the button, so the operator can try again at
            // once.
            QCOMPARE(c.cart().total(), 30.0);
            QVERIFY(c.screen.isShown(s("payButton")));
            QVERIFY(!c.model()->property("cardApproved").toBool());
            // After a time-out the agent may still be waiting for a card, so it has to be told
            // that the payment is off.
            if (answer.is_null())
                QTRY_VERIFY(c.agent.receivedActions().contains(s("pos.pay.cancel")));
        }
    }

    void cardByHand()
    {
        // No agent is connected, so "Pay" leads to the question instead of a terminal.
        Checkout c;
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("manualCardDialog"));
        QCOMPARE(c.text("manualCardQuestion"),
                 s("Take £30.00 on the card machine.\nWas the payment successful?"));
        // Busy holds while the question is open, so no second payment can be started behind it.
        QVERIFY(c.busy());

        QVERIFY(c.screen.tap(s("manualCardCancel")));
        QTRY_VERIFY(c.dialogClosed("manualCardDialog"));
        QTRY_VERIFY(!c.busy());
        QVERIFY(c.screen.item(s("payButton"))->isEnabled());
        QCOMPARE(c.orderCount(), before);

        // Closing the dialog any other way is a no as well.
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("manualCardDialog"));
        QTest::keyClick(c.screen.window(), Qt::Key_Escape);
        QTRY_VERIFY(c.dialogClosed("manualCardDialog"));
        QTRY_VERIFY(!c.busy());
        QVERIFY(c.isOpen());
        QCOMPARE(c.orderCount(), before);

        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("manualCardDialog"));
        // Only this button counts as paid: the order count rises for the first time, after two
        // refusals.
        QVERIFY(c.screen.tap(s("manualCardPaid")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.orderCount(), before + 1);
        QCOMPARE(c.lastOrder().paymentMethod, s("Card"));
        QCOMPARE(c.lastOrder().total, 30.0);
    }

    void payByLinkPlacesUnpaidAtOnce()
    {
        Checkout c;
        QVERIFY(c.connectAgent());
        c.basketOf2350();
        c.open();
        QVERIFY(c.screen.tap(s("methodLink")));
        // More than the 23.50 due, but cash belongs to the cash method: no change may appear for a
        // link.
        QMetaObject::invokeMethod(c.model(), "addCash", Q_ARG(double, 50));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QVERIFY(c.dialogClosed("manualCardDialog"));
        QVERIFY(!c.screen.isShown(s("placedChange")));
        // Confirmed as what it is: not paid yet.
        QCOMPARE(c.text("placedTitle"),
                 s("Order placed #%1 — unpaid, payment link pending").arg(c.lastOrder().number));
        QCOMPARE(c.lastOrder().paymentMethod, s("Unpaid")); // how the demo source lists unpaid orders
        QVERIFY(c.payRequests().isEmpty());
        // Unpaid: the kitchen ticket only.
        QTRY_COMPARE(c.printedReports(), QStringList({s("KitchenTicket")}));
        // The check above passes as soon as the ticket is in, and a receipt could still be on its
        // way. Once the marker has arrived, the comparison below settles it.
        QVERIFY(c.agentCaughtUp());
        QCOMPARE(c.printedReports(), QStringList({s("KitchenTicket")}));
    }

    void secondPayWhileOneRunsStartsNothing()
    {
        Checkout c;
        // This is the 800 ms agent, not the patient one, and it has no responder: the steps up to
        // sendJson() below must be done within that limit, or the payment times out.
        QVERIFY(c.connectAgent());
        c.basketOf30();
        c.open();
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 1);
        // A spinner stands in for the button; even a call straight to the model does nothing.
        QVERIFY(c.busy());
        QVERIFY(c.screen.isShown(s("paySpinner")));
        // tap() reports false because the button is not there to be hit.
        QVERIFY(!c.screen.tap(s("payButton")));
        // Goes past the screen, so the model's own check for a running payment is tested.
        QMetaObject::invokeMethod(c.model(), "pay");
        // The marker is sent after the second pay(), so a second request would be in before it.
        QVERIFY(c.agentCaughtUp());
        QCOMPARE(c.payRequests().size(), 1);

        const Json request = c.payRequests().at(0);
        c.agent.sendJson({{"action", "pos.pay.result"}, {"id", request.at("id")}, {"success", true}});
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.lastOrder().total, 30.0);
        QCOMPARE(c.payRequests().size(), 1);
    }

    // From the menu to a placed order by touch alone: a product with options through its details page,
    // the basket's "Order and Pay", cash with change, the confirmation, back to an empty basket.
    void wholeOrderByTouch()
    {
        Checkout c;
        QVERIFY(c.screen.isShown(s("salesPage")));
        QVERIFY(c.screen.tap(s("product_margherita")));
        // Taps are aimed at places on the screen, so the page must have stopped moving.
        QTRY_VERIFY(c.screen.isAtRest(s("itemDetailsPage")));
        QVERIFY(c.screen.tap(s("size_mLabel")));
        QVERIFY(c.screen.tap(s("addon_dips_dgarlicLabel")));
        QCOMPARE(c.text("detailsPrice"), s("Price: £9.30"));
        QVERIFY(c.screen.tap(s("addToBasket")));
        QTRY_VERIFY(!c.screen.find(s("itemDetailsPage")));
        QCOMPARE(c.cart().lineCount(), 1);
        QCOMPARE(c.cart().total(), 9.3);
        // The dip chosen on the page is kept in the line itself: quantity 1 of dgarlic within
        // dips.
        QCOMPARE(c.cart().lines().at(0).selection.qtyOf(s("dips"), s("dgarlic")), 1);

        QVERIFY(c.screen.tap(s("orderPayButton")));
        QTRY_VERIFY(c.screen.isAtRest(s("checkoutPage")));
        QCOMPARE(c.text("checkoutTotal"), s("Total: £9.30"));
        QVERIFY(c.screen.tap(s("methodCash")));
        QVERIFY(c.screen.tap(s("cash10")));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_VERIFY(c.dialogOpen("placedDialog"));
        QCOMPARE(c.text("placedChange"), s("Change: £0.70"));
        QVERIFY(c.screen.tap(s("placedClose")));
        QTRY_VERIFY(!c.screen.find(s("checkoutPage")));
        QVERIFY(c.screen.isShown(s("salesPage")));
        QVERIFY(c.cart().isEmpty());
        QCOMPARE(c.lastOrder().total, 9.3);
    }

    // The card terminal's wait is on screen with a way out. Cancelling tells the agent and ends the
    // wait; an approval that still comes is journaled and put to the operator, never placed on its
    // own, and placing it places the basket the card was charged for.
    void cancellingWhileTheTerminalWaits()
    {
        Checkout c;
        QVERIFY(c.connectPatientAgent());
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(!c.screen.isShown(s("terminalWaiting")));
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 1);
        QTRY_VERIFY(c.screen.isShown(s("terminalWaiting")));
        QCOMPARE(c.text("terminalWaitingText"), s("Waiting for the card terminal… £30.00"));
        const Json id = c.payRequests().at(0).at("id");

        QVERIFY(c.screen.tap(s("cancelPaymentButton")));
        // Cancelling ends the wait on this side, although the agent, which has no responder, has
        // not answered.
        QTRY_VERIFY(!c.busy());
        QVERIFY(!c.screen.isShown(s("terminalWaiting")));
        QCOMPARE(c.screen.toastText(), s("Payment cancelled"));
        QVERIFY(c.isOpen());
        QTRY_VERIFY(c.agent.receivedJson().contains(Json{{"action", "pos.pay.cancel"}, {"id", id}}));

        // The basket changes after the cancel; the approval is for the £30.00 it was taken for.
        c.add("coke");
        c.agent.sendJson({{"action", "pos.pay.result"}, {"id", id}, {"success", true}});
        QTRY_VERIFY(c.dialogOpen("lateApprovalDialog"));
        QCOMPARE(c.text("lateApprovalText"),
                 s("The card terminal approved a cancelled payment: £30.00. Place the order it was taken "
                   "for, or refund it on the card machine."));
        // The approval alone places nothing. The journal already holds it, though, so the payment
        // is on record before the operator decides.
        QCOMPARE(c.orderCount(), before);
        const QList<JournalEntry> approved = c.screen.state().journal().entries({EntryState::approved});
        QCOMPARE(approved.size(), 1);
        // The draft was fixed when the payment was started: 30.00, although the basket has grown
        // to 31.50.
        QCOMPARE(approved.at(0).draft.total, 30.0);
        QCOMPARE(approved.at(0).payment.approvedAmount.value_or(-1), 30.0);

        QVERIFY(c.screen.tap(s("lateApprovalPlace")));
        QTRY_COMPARE(c.orderCount(), before + 1);
        QTRY_COMPARE(c.screen.toastText(), s("Order placed #1043"));
        QVERIFY(!c.screen.toastIsError());
        QTRY_VERIFY(c.dialogClosed("lateApprovalDialog"));
        QCOMPARE(c.lastOrder().total, 30.0);
        QCOMPARE(c.lastOrder().paymentMethod, s("Card"));
        // What was rung up after the cancel stays in the basket, and on the checkout still open.
        QCOMPARE(c.cart().lineCount(), 1);
        // The basket already had one cola, so the added one made it two on the same line. Placing
        // takes off what was paid for, one cola with the rest, and leaves one at 1.50.
        QCOMPARE(c.cart().total(), 1.5);
        QVERIFY(c.isOpen());
        QCOMPARE(c.text("checkoutTotal"), s("Total: £1.50"));
        QCOMPARE(c.payRequests().size(), 1);
        QVERIFY(c.screen.state().lateApprovals().isEmpty());
    }

    void refusingALateApprovalKeepsItAsGivenUp()
    {
        Checkout c;
        QVERIFY(c.connectPatientAgent());
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 1);
        const Json id = c.payRequests().at(0).at("id");
        QVERIFY(c.screen.tap(s("cancelPaymentButton")));
        QTRY_VERIFY(!c.busy());
        c.agent.sendJson({{"action", "pos.pay.result"}, {"id", id}, {"status", "approved"}});
        QTRY_VERIFY(c.dialogOpen("lateApprovalDialog"));
        QVERIFY(c.screen.tap(s("lateApprovalRefund")));
        QTRY_VERIFY(c.dialogClosed("lateApprovalDialog"));
        QCOMPARE(c.orderCount(), before);
        QCOMPARE(c.cart().total(), 30.0);
        // Given up does not mean deleted: the entry changes to discarded and keeps the 30.00, so
        // the amount to refund can be looked up.
        const QList<JournalEntry> discarded = c.screen.state().journal().entries({EntryState::discarded});
        QCOMPARE(discarded.size(), 1);
        QCOMPARE(discarded.at(0).payment.approvedAmount.value_or(-1), 30.0);
    }

    // Back while the terminal waits: asked first; leaving cancels the payment. The basket then grows,
    // and an approval that arrives late neither places the grown basket nor goes unrecorded.
    void leavingWhileTheTerminalWaits()
    {
        Checkout c;
        QVERIFY(c.connectPatientAgent());
        c.add("garlicbread");
        // Noted before the basket grows; later checks compare the draft and the order with this
        // 3.50.
        const double charged = c.cart().total();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 1);
        const Json id = c.payRequests().at(0).at("id");

        QVERIFY(c.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(c.dialogOpen("cancelLeaveDialog"));
        QVERIFY(c.screen.tap(s("cancelLeaveStay")));
        QTRY_VERIFY(c.dialogClosed("cancelLeaveDialog"));
        QVERIFY(c.isOpen());
        // Staying leaves the payment running, and no cancel goes out before leaving is confirmed.
        QVERIFY(c.busy());
        QVERIFY(!c.agent.receivedActions().contains(s("pos.pay.cancel")));

        QVERIFY(c.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(c.dialogOpen("cancelLeaveDialog"));
        QVERIFY(c.screen.tap(s("cancelLeaveConfirm")));
        QTRY_VERIFY(!c.isOpen());
        QTRY_VERIFY(c.agent.receivedJson().contains(Json{{"action", "pos.pay.cancel"}, {"id", id}}));

        c.add("pizzadeal");
        c.add("fudge");
        // Listens to the application state and not to the page, which is gone by now.
        QSignalSpy late(&c.screen.state(), &AppState::lateCardApproval);
        c.agent.sendJson({{"action", "pos.pay.result"}, {"id", id}, {"success", true}});
        QTRY_COMPARE(late.size(), 1);
        QCOMPARE(c.orderCount(), before);
        // Three lines in the basket, one in the journaled draft: the approval is tied to what was
        // charged.
        QCOMPARE(c.cart().lineCount(), 3);
        const QList<JournalEntry> approved = c.screen.state().journal().entries({EntryState::approved});
        QCOMPARE(approved.size(), 1);
        QCOMPARE(approved.at(0).draft.total, charged);
        QCOMPARE(approved.at(0).draft.lines.size(), 1);

        // The checkout is gone: the shell puts the payment to the operator, over the sales screen.
        QTRY_VERIFY(c.dialogOpen("lateApprovalDialog"));
        QVERIFY(c.screen.isShown(s("salesPage")));
        QCOMPARE(c.text("lateApprovalText"),
                 s("The card terminal approved a cancelled payment: £3.50. Place the order it was taken "
                   "for, or refund it on the card machine."));
        QCOMPARE(c.orderCount(), before);
        QVERIFY(c.screen.tap(s("lateApprovalPlace")));
        QTRY_COMPARE(c.orderCount(), before + 1);
        QTRY_VERIFY(c.dialogClosed("lateApprovalDialog"));
        // The order is what the card paid for; the basket keeps what was rung up since.
        QCOMPARE(c.lastOrder().total, charged);
        QCOMPARE(c.lastOrder().paymentMethod, s("Card"));
        // Of three lines the paid garlicbread has gone; the pizzadeal and the fudge remain.
        QCOMPARE(c.cart().lineCount(), 2);
        QVERIFY(c.screen.state().journal().entries({EntryState::approved}).isEmpty());
        QCOMPARE(c.payRequests().size(), 1);
    }

    // Two payments approved late, one after the other with the checkout closed: each is put to the
    // operator in turn; the one refunded stays in the journal as given up, nothing is placed for it.
    void lateApprovalsAreEachPutToTheOperator()
    {
        Checkout c;
        QVERIFY(c.connectPatientAgent());
        const int before = c.orderCount();
        QList<Json> ids;
        for (const char *product : {"garlicbread", "fudge"}) {
            // The cancelled payment left its item in the basket; without this the second payment
            // would be for both, 8.00 instead of 4.50.
            c.cart().clear();
            c.add(product);
            c.open();
            QVERIFY(c.screen.tap(s("payButton")));
            QTRY_COMPARE(c.payRequests().size(), ids.size() + 1);
            ids.append(c.payRequests().last().at("id"));
            QVERIFY(c.screen.tap(s("cancelPaymentButton")));
            QTRY_VERIFY(!c.busy());
            QVERIFY(c.screen.tap(s("checkoutBack")));
            QTRY_VERIFY(!c.isOpen());
        }
        // Both approvals are sent back to back with no checkout open, so the second has to queue
        // behind the first.
        for (const Json &id : ids)
            c.agent.sendJson({{"action", "pos.pay.result"}, {"id", id}, {"success", true}});
        QTRY_COMPARE(c.screen.state().lateApprovals().size(), 2);
        QTRY_VERIFY(c.dialogOpen("lateApprovalDialog"));
        // Cuts the text before its second full stop, so the point inside £3.50 stays and the text
        // ends with the amount.
        QCOMPARE(c.text("lateApprovalText").section(QLatin1Char('.'), 0, 1),
                 s("The card terminal approved a cancelled payment: £3.50"));
        QVERIFY(c.screen.tap(s("lateApprovalRefund")));
        // The second one follows.
        QTRY_VERIFY(c.dialogOpen("lateApprovalDialog"));
        // Retried, since the dialog may still be showing the first payment.
        QTRY_COMPARE(c.text("lateApprovalText").section(QLatin1Char('.'), 0, 1),
                     s("The card terminal approved a cancelled payment: £4.50"));
        QVERIFY(c.screen.tap(s("lateApprovalPlace")));
        QTRY_COMPARE(c.orderCount(), before + 1);
        QCOMPARE(c.lastOrder().total, 4.5);
        QTRY_VERIFY(c.dialogClosed("lateApprovalDialog"));
        const QList<JournalEntry> discarded = c.screen.state().journal().entries({EntryState::discarded});
        QCOMPARE(discarded.size(), 1);
        QCOMPARE(discarded.at(0).draft.total, 3.5);
        QVERIFY(c.screen.state().lateApprovals().isEmpty());
    }

    // A link that drops while the terminal waits ends the wait at once, not after the time limit.
    void agentLinkDropEndsTheWait()
    {
        Checkout c;
        QVERIFY(c.connectPatientAgent());
        c.basketOf30();
        c.open();
        const int before = c.orderCount();
        QVERIFY(c.screen.tap(s("payButton")));
        QTRY_COMPARE(c.payRequests().size(), 1);
        QTRY_VERIFY(c.screen.isShown(s("terminalWaiting")));
        // The agent stops listening first, so the terminal cannot reconnect once its link is cut.
        c.agent.stopListening();
        c.agent.abortClients();
        // The payment limit is 60 s here and this wait gives up far sooner, so the limit cannot be
        // what ends it.
        QTRY_VERIFY(!c.busy());
        QCOMPARE(c.screen.toastText(), s("Agent not connected"));
        QVERIFY(c.screen.toastIsError());
        QVERIFY(!c.screen.isShown(s("terminalWaiting")));
        QCOMPARE(c.orderCount(), before);
        QCOMPARE(c.cart().total(), 30.0);
    }

    void leavingWithoutAPaymentTakenNeedsNoConfirmation()
    {
        Checkout c;
        c.basketOf30();
        c.open();
        QVERIFY(c.screen.tap(s("methodCash")));
        // Notes keyed in are not yet a payment taken: the order is still unpaid, so leaving has
        // nothing to warn about.
        QVERIFY(c.screen.tap(s("cash50")));
        QVERIFY(c.screen.tap(s("checkoutBack")));
        QTRY_VERIFY(!c.isOpen());
        QVERIFY(c.dialogClosed("leaveDialog"));
        QCOMPARE(c.cart().total(), 30.0);

        // A new checkout starts afresh.
        c.open();
        // Neither the method nor the cash of the closed page is carried over. Collected shares
        // are, as the declined-share test shows.
        QCOMPARE(c.model()->property("method").toInt(), 1);
        QCOMPARE(c.model()->property("cashGiven").toDouble(), 0.0);
        QCOMPARE(c.model()->property("parts").toInt(), 1);
    }
};

// Supplies main(), which runs the slots above. The Q_OBJECT class is defined in this source file,
// so the moc output has to be included after it.
QTEST_MAIN(TestCheckoutScreens)
#include "tst_checkout_screens.moc"
