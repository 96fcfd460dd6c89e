/*
 * Drives the application's real screens by tapping items found by their object names, and checks
 * the result both on screen and in the journal. Demo tests write entries to the demo's journal
 * file first and start the demo afterwards, so the application meets them as left by an earlier
 * run. The last two tests sign in to a fake back office and then point the application at a dead
 * address, which makes a new order wait in the journal. Screens change over several turns of the
 * event loop, so checks after a tap mostly wait with QTRY or qWaitFor.
 */
#include "state/order_journal.h"
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"

#include <QTcpServer>
#include <QTest>
#include <QUrl>

using namespace testsupport;
using Json = nlohmann::ordered_json;

// The screens of the order journal: the header's indicator, the queue page with what the operator
// may do there, the prompt at sign-in for payments without an order, the questions before signing
// out or closing the window, and the word that an order was queued.

namespace {

// Decodes as UTF-8, since the texts compared with the screens hold characters such as £, · and
// U+200E.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The unit price is half the total for a quantity of 2, so the line adds up: a total of 23.5 gives
// 2 × 11.75. Payment starts as unpaid, and seeding overwrites it from the seed.
OrderDraft draftOf(const char *note, double total)
{
    OrderDraft draft;
    draft.service = ServiceType::takeaway;
    draft.note = s(note);
    draft.total = total;
    draft.paid = false;
    draft.paymentMethod = s("Unpaid");
    OrderDraftLine line;
    line.productId = s("margherita");
    line.name = s("Margherita");
    line.qty = 2;
    line.unitPrice = total / 2;
    draft.lines = {line};
    return draft;
}

const JournalPayment unpaid{s("Unpaid"), false};

// The amount is a parameter so that a seed can charge exactly its own total.
JournalPayment card(double amount)
{
    return JournalPayment{s("Card"), true, amount, std::nullopt};
}

// One entry to leave in the journal. The error is stored together with a state change, so it has
// no effect on a seed that stays queued.
struct Seed
{
    EntryState state;
    double total;
    JournalPayment payment;
    QString error;
};

// Leaves entries in the demo's journal, as an earlier run would have; the entries are L-1, L-2, ...
void seedDemoJournal(ScreenFixture &screen, const QList<Seed> &seeds)
{
    // A journal object of its own on the file the demo will open. It must be closed again before
    // startDemo, and so seeding comes first in each test that uses it.
    OrderJournal journal;
    journal.open(screen.state().journalFolder(), OrderJournal::demoFileName());
    int n = 0;
    for (const Seed &seed : seeds) {
        // Counting up gives the notes seed 1, seed 2 and so on, which keeps the drafts
        // distinguishable.
        OrderDraft draft = draftOf(qPrintable(QStringLiteral("seed %1").arg(++n)), seed.total);
        // The draft and the payment both carry the paid flag and the method, so they are set from
        // the same seed and can't disagree.
        draft.paid = seed.payment.paid;
        draft.paymentMethod = seed.payment.method;
        // Entries go in as queued and are then moved to the wanted state, which takes the error
        // text along.
        const std::optional<qint64> id = journal.add(EntryState::queued, draft, Json(), Json(), seed.payment);
        // QVERIFY would just return from this helper and let the test run on without its entries,
        // so a failure ends the whole program with the journal's own message.
        if (!id)
            qFatal("The journal did not take the entry: %s", qPrintable(journal.problem()));
        if (seed.state != EntryState::queued && !journal.setState(*id, seed.state, seed.error))
            qFatal("The journal did not take the state: %s", qPrintable(journal.problem()));
    }
    journal.close();
}

// An id the journal doesn't have reads as discarded. A test expecting discarded should therefore
// look at the entry as well, as the discard test does through its error text.
EntryState stateOf(ScreenFixture &screen, qint64 id)
{
    const std::optional<JournalEntry> entry = screen.state().journal().entry(id);
    return entry ? entry->state : EntryState::discarded;
}

// A missing item gives an empty text, so a comparison fails with a readable message instead of
// going through a null pointer.
QString textOf(ScreenFixture &screen, const char *name)
{
    QObject *object = screen.find(s(name));
    return object ? object->property("text").toString() : QString();
}

// Opens the queue from the header's indicator and waits until it has slid in.
bool openQueue(ScreenFixture &screen)
{
    if (!screen.tap(s("queueIndicator")))
        return false;
    return QTest::qWaitFor([&] { return screen.isAtRest(s("queuePage")); });
}

// An address on which nothing listens: connections are refused.
QString refusingUrl()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the probe afterwards leaves a number on
    // which connections fail quickly, without waiting for a timeout.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return s("http://127.0.0.1:") + QString::number(port);
}

Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromLatin1(name)).toStdString());
}

// A terminal signed in to a store's back office that lists no orders and takes none.
struct StoreSession
{
    // Declared before the screen and so destroyed after it: the server is still there while the
    // application shuts down.
    FakeBackOffice server;
    ScreenFixture screen;

    // The replies are set up before the application knows the address, so no request at sign-in
    // can come too early. Catalogue and floor plan come from test data files, the rest is written
    // out here.
    StoreSession()
    {
        server.on("POST", s("api/services/app/Account/IsTenantAvailable"),
                  FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
        server.on("POST", s("api/TokenAuth/Authenticate"),
                  FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
        server.on("GET", s("api/services/app/Session/GetCurrentLoginInformations"),
                  FakeReply::envelope({{"user", {{"name", "Sam"}}}, {"tenant", {{"name", "Harbour Grill"}}}}));
        server.on("GET", s("api/services/app/Olvento/GetCatalog"),
                  FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        server.on("GET", s("api/services/app/Olvento/GetFloorPlan"),
                  FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        server.on("GET", s("api/services/app/Olvento/GetOrders"),
                  FakeReply::envelope({{"totalCount", 0}, {"items", Json::array()}}));
    }

    // Signs in and puts one product in the basket.
    bool signIn()
    {
        // The address must be set before signing in, as the journal is chosen then for this server
        // and organisation.
        screen.config().setApiBaseUrl(server.baseUrl());
        screen.state().api().setTimeout(std::chrono::seconds(5));
        if (!await(screen.state().signIn(s("harbour"), s("sam"), s("secret"))).ok())
            return false;
        // Signing in may return while data is still being loaded. The wait matters because the
        // next step takes the first product, which needs a filled catalogue.
        if (!QTest::qWaitFor([this] { return !screen.state().busy(); }))
            return false;
        screen.state().cart().add(ItemSelection(screen.state().catalog().products.first()));
        screen.flush();
        return true;
    }

    // The back office stops answering connections; the journal stays the one of this server and
    // organisation, chosen at sign-in.
    void serverGoesAway() { screen.config().setApiBaseUrl(refusingUrl()); }
};

} // namespace

// Each test function, and each data row, builds a fresh ScreenFixture, so entry numbers start
// again at L-1 and no test depends on another.
class TestQueueScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indicatorCountsAndOpensTheQueue_data()
    {
        // The same entries are shown at both sizes, and the one difference expected is whether the
        // server's orders have room beside the queue.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("paneBeside");
        QTest::addRow("wide") << QSize(1280, 800) << true;
        QTest::addRow("narrow") << QSize(480, 860) << false;
    }

    void indicatorCountsAndOpensTheQueue()
    {
        QFETCH(QSize, size);
        QFETCH(bool, paneBeside);
        ScreenFixture screen(size);
        const QString timeout = s("The server did not answer within 30 seconds.");
        // The seeds become L-1, waiting, and L-2, uncertain with an error. Both count in the
        // indicator, which therefore shows 2.
        seedDemoJournal(screen, {{EntryState::queued, 12, unpaid, {}}, {EntryState::uncertain, 23.5, unpaid, timeout}});
        screen.startDemo();

        QTRY_VERIFY(screen.isShown(s("queueIndicator")));
        QCOMPARE(textOf(screen, "queueCount"), s("2"));
        QVERIFY(openQueue(screen));
        QVERIFY(screen.isShown(s("queueEntry-L-1")));
        QVERIFY(screen.isShown(s("queueEntry-L-2")));
        QCOMPARE(textOf(screen, "queueState-L-1"), s("Waiting to be sent"));
        QCOMPARE(textOf(screen, "queueState-L-2"), s("Not confirmed by the server"));
        QCOMPARE(textOf(screen, "queueError-L-2"), timeout);
        // A waiting order has not failed, so its row has no error line.
        QVERIFY(!screen.isShown(s("queueError-L-1")));
        // Only an order that may be on the server can be "there".
        QVERIFY(screen.isShown(s("queueThere-L-2")));
        QVERIFY(!screen.isShown(s("queueThere-L-1")));
        QCOMPARE(textOf(screen, "queueSend-L-2"), s("Send again"));
        // The server's recent orders beside the unconfirmed one, where there is room.
        QCOMPARE(screen.isShown(s("serverOrdersPane")), paneBeside);
        if (paneBeside)
            QTRY_VERIFY(screen.find(s("serverOrdersList"))->property("count").toInt() > 0);

        QVERIFY(screen.tap(s("queueBack")));
        // Going back removes the page altogether, so the search by name must come up empty, not
        // merely find a hidden item.
        QTRY_VERIFY(!screen.find(s("queuePage")));
    }

    void sendAgainPlacesAWaitingOrder()
    {
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::queued, 12, unpaid, {}}});
        screen.startDemo();
        QVERIFY(openQueue(screen));

        QVERIFY(screen.tap(s("queueSend-L-1")));
        // Sending takes several turns of the event loop, so this waits for the journal to record
        // the result before the number is read.
        QTRY_COMPARE(stateOf(screen, 1), EntryState::placed);
        // The demo gives out 1043 here, and the journal entry, the first of the session's orders
        // and the toast must agree on it.
        QCOMPARE(screen.state().journal().entry(1)->number, s("1043"));
        QCOMPARE(screen.state().orders().first().number, s("1043"));
        QTRY_COMPARE(screen.toastText(), s("Order placed #1043"));
        QTRY_VERIFY(!screen.isShown(s("queueEntry-L-1")));
        // The queue page stays open with nothing left to send, while the indicator disappears when
        // its count falls to zero.
        QVERIFY(screen.isShown(s("queueList")));
        QVERIFY(!screen.isShown(s("queueIndicator")));
    }

    void itIsThereLinksTheServersNumber_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addRow("picked from the server's orders") << false;
        QTest::addRow("typed") << true;
    }

    // Both ways of naming the server's order end in the same state: the entry is placed under the
    // number that was picked or typed.
    void itIsThereLinksTheServersNumber()
    {
        QFETCH(bool, typed);
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::uncertain, 24.4, unpaid, s("Connection closed")}});
        screen.startDemo();
        // Remembered to show at the end that linking added no order: sending again would have made
        // the list longer by one.
        const qsizetype serverOrders = screen.state().orders().size();
        QVERIFY(openQueue(screen));

        QVERIFY(screen.tap(s("queueThere-L-1")));
        QTRY_VERIFY(screen.isAtRest(s("serverOrderChooser")));
        QVERIFY(textOf(screen, "chooserEntry").startsWith(s("L-1 · ")));
        // Without a number there is nothing to link, so the button starts disabled.
        QVERIFY(!screen.item(s("chooserLink"))->isEnabled());
        if (typed) {
            // The tap gives the field the focus, so the keys reach it. A space is typed before and
            // after 1041, and the journal must hold the number without them.
            QVERIFY(screen.tap(s("chooserNumber")));
            for (const char key : {' ', '1', '0', '4', '1', ' '})
                QTest::keyClick(screen.window(), key);
            QVERIFY(screen.tap(s("chooserLink")));
        } else {
            QTRY_VERIFY(screen.isShown(s("serverOrder-1042")));
            // Picking an order from the list links it at once, with no press of the link button as
            // in the typed case.
            QVERIFY(screen.tap(s("serverOrder-1042")));
        }
        QTRY_COMPARE(stateOf(screen, 1), EntryState::placed);
        QCOMPARE(screen.state().journal().entry(1)->number, typed ? s("1041") : s("1042"));
        // Nothing was sent: the server had it.
        QCOMPARE(screen.state().orders().size(), serverOrders);
        QTRY_VERIFY(!screen.isShown(s("queueEntry-L-1")));
    }

    // The chooser changes the journal on a choice, not on opening, so cancelling must leave the
    // entry uncertain and still open to every action.
    void closingTheChooserLinksNothing()
    {
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::uncertain, 24.4, unpaid, s("Connection closed")}});
        screen.startDemo();
        QVERIFY(openQueue(screen));
        QVERIFY(screen.tap(s("queueThere-L-1")));
        QTRY_VERIFY(screen.isAtRest(s("serverOrderChooser")));
        QVERIFY(screen.tap(s("chooserCancel")));
        QTRY_VERIFY(!screen.find(s("serverOrderChooser")));
        QCOMPARE(stateOf(screen, 1), EntryState::uncertain);
    }

    // Goes through the question twice, cancelling and then confirming, to show that the tap on
    // discard alone changes nothing.
    void discardingAPaidOrderAsksAndSaysToRefund()
    {
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::rejected, 23.5, card(23.5), s("Kitchen closed")}});
        screen.startDemo();
        // The payment without an order is brought up at once; this test goes to the queue itself.
        QTRY_VERIFY(screen.isOpened(s("paidPrompt")));
        QVERIFY(screen.tap(s("paidPromptCancel")));
        QTRY_VERIFY(screen.isClosed(s("paidPrompt")));
        QVERIFY(openQueue(screen));

        QVERIFY(screen.tap(s("queueDiscard-L-1")));
        QTRY_VERIFY(screen.isOpened(s("discardQuestion")));
        QCOMPARE(textOf(screen, "discardQuestionText"),
                 s("Discard order L-1? It will not be sent. It was paid (Card \u200E£23.50\u200E): the payment must "
                   "be refunded to the customer."));
        QVERIFY(screen.tap(s("discardQuestionCancel")));
        QTRY_VERIFY(screen.isClosed(s("discardQuestion")));
        // Read after the question has closed, so a late change caused by cancelling would have had
        // time to show.
        QCOMPARE(stateOf(screen, 1), EntryState::rejected);

        QVERIFY(screen.tap(s("queueDiscard-L-1")));
        QTRY_VERIFY(screen.isOpened(s("discardQuestion")));
        QVERIFY(screen.tap(s("discardQuestionConfirm")));
        QTRY_COMPARE(stateOf(screen, 1), EntryState::discarded);
        // Kept for the record, gone from the queue.
        QCOMPARE(screen.state().journal().entry(1)->error, s("Kitchen closed"));
        QTRY_VERIFY(!screen.isShown(s("queueEntry-L-1")));
        QVERIFY(!screen.isShown(s("queueIndicator")));
    }

    void paymentWithoutAnOrderIsShownAtSignIn()
    {
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::approved, 23.5, card(23.5), {}}});
        screen.startDemo();

        QTRY_VERIFY(screen.isOpened(s("paidPrompt")));
        QCOMPARE(textOf(screen, "paidPromptText"),
                 s("1 paid order has not been placed. The payment was taken: the order can be placed from the order "
                   "queue without charging again."));
        // Confirming the prompt leads to the queue page and places nothing by itself: the entry
        // still reads as paid and not placed, and the operator sends it from there.
        QVERIFY(screen.tap(s("paidPromptConfirm")));
        QTRY_VERIFY(screen.isAtRest(s("queuePage")));
        QCOMPARE(textOf(screen, "queueState-L-1"), s("Paid, not placed yet"));
        QCOMPARE(textOf(screen, "queueSend-L-1"), s("Place order"));

        // Placed as it was paid; with no agent, nothing could have been charged again.
        QVERIFY(screen.tap(s("queueSend-L-1")));
        QTRY_COMPARE(stateOf(screen, 1), EntryState::placed);
        // A copy of the entry after placing, so number and payment come from the same moment.
        const JournalEntry entry = *screen.state().journal().entry(1);
        QCOMPARE(entry.payment.approvedAmount, std::optional<double>(23.5));
        QCOMPARE(screen.state().orders().first().number, entry.number);
        // The order on the server's list names the method of the stored payment, not the Unpaid
        // that draftOf starts with.
        QCOMPARE(screen.state().orders().first().paymentMethod, s("Card"));
    }

    void noPromptWithoutPaymentsFromBefore()
    {
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::queued, 12, unpaid, {}}});
        screen.startDemo();
        // The indicator shows that the journal has been read. Checking for the prompt before that
        // would pass even if it were about to open.
        QTRY_VERIFY(screen.isShown(s("queueIndicator")));
        screen.flush();
        QVERIFY(screen.isClosed(s("paidPrompt")));
    }

    void leavingWithOrdersInTheJournalAsksFirst_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::addRow("signing out") << false;
        QTest::addRow("closing the window") << true;
    }

    // Both ways of leaving share one course: ask, cancel and stay, ask again, confirm and go.
    // Their dialogs are told apart by the name prefix, to which Text, Cancel and Confirm are
    // added.
    void leavingWithOrdersInTheJournalAsksFirst()
    {
        QFETCH(bool, closeWindow);
        ScreenFixture screen;
        seedDemoJournal(screen, {{EntryState::queued, 12, unpaid, {}}, {EntryState::uncertain, 8, unpaid, s("Lost")}});
        screen.startDemo();
        const char *question = closeWindow ? "closeQuestion" : "signOutQuestion";
        // A failed check in here returns from the lambda and not from the test, which then goes on
        // to wait for the question.
        const auto leave = [&] {
            if (closeWindow) {
                // The window can refuse to close while its question is open, which is why it must
                // still be visible after Cancel.
                screen.window()->close();
                screen.flush();
                return;
            }
            QMetaObject::invokeMethod(screen.find(s("operatorMenu")), "open");
            QTRY_VERIFY(screen.isOpened(s("operatorMenu")));
            QVERIFY(screen.tap(s("signOutItem")));
        };

        leave();
        QTRY_VERIFY(screen.isOpened(s(question)));
        // One waiting and one uncertain order give one line each, and neither is paid, so there is
        // no line about payments.
        QCOMPARE(textOf(screen, qPrintable(s(question) + s("Text"))),
                 s("1 order waits to be sent.\n1 order may not have reached the server.\nThey stay in this terminal's "
                   "journal and come back at the next sign-in to this server and organisation."));
        QVERIFY(screen.tap(s(question) + s("Cancel")));
        QTRY_VERIFY(screen.isClosed(s(question)));
        // Both are checked whichever way was taken: cancelling must neither hide the window nor
        // end the session.
        QVERIFY(screen.window()->isVisible());
        QCOMPARE(screen.state().mode(), SessionMode::demo);

        leave();
        QTRY_VERIFY(screen.isOpened(s(question)));
        QVERIFY(screen.tap(s(question) + s("Confirm")));
        if (closeWindow) {
            QTRY_VERIFY(!screen.window()->isVisible());
        } else {
            QTRY_COMPARE(screen.state().mode(), SessionMode::signedOut);
            QTRY_VERIFY(screen.isShown(s("loginPage")));
        }
        // Both stay in the journal (after signing out, in its file).
        OrderJournal closed;
        // Closing the window leaves the session and its open journal in place, so that one is
        // read. After signing out a second journal object opens the file, once the mode shows that
        // the session has ended.
        OrderJournal &journal = closeWindow ? screen.state().journal() : closed;
        if (!closeWindow)
            closed.open(screen.state().journalFolder(), OrderJournal::demoFileName());
        // Comes before the entries are read, so a journal that could not be opened fails here with
        // a clear cause.
        QVERIFY(journal.problem().isEmpty());
        QCOMPARE(journal.entry(1)->state, EntryState::queued);
        QCOMPARE(journal.entry(2)->state, EntryState::uncertain);
    }

    void leavingWithNothingInTheJournalDoesNotAsk()
    {
        ScreenFixture screen;
        screen.startDemo();
        // No indicator means an empty queue, the condition under which closing goes through
        // without a question.
        QVERIFY(!screen.isShown(s("queueIndicator")));
        screen.window()->close();
        QTRY_VERIFY(!screen.window()->isVisible());
        QVERIFY(screen.isClosed(s("closeQuestion")));
    }

    void orderTakenWhileTheServerIsAwayIsQueued()
    {
        StoreSession f;
        QVERIFY(f.signIn());
        // Comes after signing in, which needs the server, and before the order, so that sending is
        // the step that fails.
        f.serverGoesAway();

        QVERIFY(f.screen.tap(s("orderButton")));
        QTRY_COMPARE(f.screen.toastText(), s("Order L-1 waits: it will be sent when the server can be reached."));
        // Waiting is an accepted outcome, so the toast must not look like an error.
        QVERIFY(!f.screen.toastIsError());
        // The journal has taken the order, and a basket left full would invite the operator to
        // enter it a second time.
        QVERIFY(f.screen.state().cart().isEmpty());
        QCOMPARE(stateOf(f.screen, 1), EntryState::queued);
        QTRY_VERIFY(f.screen.isShown(s("queueIndicator")));
        QCOMPARE(textOf(f.screen, "queueCount"), s("1"));
    }

    void checkoutSaysTheOrderWaits()
    {
        StoreSession f;
        QVERIFY(f.signIn());
        f.serverGoesAway();
        QVariant page;
        // The page is pushed through the window's own QML function. Its untyped parameters and
        // result are QVariant to the meta-object system, so the arguments are wrapped as such.
        QMetaObject::invokeMethod(f.screen.window(), "pushPage", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, QUrl(s("qrc:/Olvento/checkout/CheckoutPage.qml"))),
                                  Q_ARG(QVariant, QVariantMap()), Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(f.screen.isAtRest(s("checkoutPage")));
        QVERIFY(f.screen.tap(s("methodCash")));
        // Enters the exact amount in cash, so payment is complete before the pay button is
        // pressed.
        QVERIFY(f.screen.tap(s("exactKey")));
        QVERIFY(f.screen.tap(s("payButton")));

        QTRY_VERIFY(f.screen.isOpened(s("placedDialog")));
        QCOMPARE(textOf(f.screen, "placedTitle"), s("Order L-1 waits: it will be sent when the server can be reached."));
        QCOMPARE(f.screen.toastText(), s("Order L-1 waits: it will be sent when the server can be reached."));
        const JournalEntry entry = *f.screen.state().journal().entry(1);
        QCOMPARE(entry.state, EntryState::queued);
        // The cash was taken although the order is still waiting, so the entry keeps the payment
        // with its method for when it is sent.
        QVERIFY(entry.payment.paid);
        QCOMPARE(entry.payment.method, s("Cash"));
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so its generated moc code is included
// right after.
QTEST_MAIN(TestQueueScreens)
#include "tst_queue_screens.moc"
