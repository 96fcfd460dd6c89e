/*
 * Drives a signed-in terminal against a local back office and a fake printing agent, and follows
 * orders from the basket through the journal to the server. A typical test picks a failure with
 * fail(), places orders, calls recover() and looks at what is sent again. The journal's state
 * decides that: queued orders go out by themselves, while approved, rejected and uncertain ones
 * wait for the operator. Results are read from the journal, from the requests the server recorded
 * and from the tickets the agent received. Printing and resending go on in the background, so the
 * tests poll for them with QTRY_COMPARE.
 */
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace storefixture;

// Orders journaled before they are sent, what each kind of failure makes of them, and the outbox
// that sends waiting orders once the back office answers again; against a real local back office.

namespace {

// The cases differ in how far the order got. A refused connection means it never left, a server
// error is a clear answer, and the other three leave open whether the server stored it.
enum class Failure
{
    refused,
    serverError,
    heldPastDeadline,
    droppedAfterSending,
    unreadableSuccess,
};

// A signed-in terminal with an agent that prints.
struct Outbox
{
    // Members are destroyed in reverse order, so the terminal goes before the agent, the server
    // and the folder that it works with.
    QTemporaryDir dir;
    Store store;
    FakeAgent agent;
    std::unique_ptr<Terminal> terminal;
    DroppingServer dropper;

    Outbox()
    {
        // The agent has to listen before the terminal is made, because the terminal is given its
        // address.
        agent.listen();
        terminal = std::make_unique<Terminal>(dir, store.server.baseUrl(), agent.url());
        // An hour is longer than a test runs, so the resend timer stays out of the way. A test
        // that wants it sets a short interval itself.
        state().setResendInterval(std::chrono::hours(1));
        // A failed check inside a constructor would just leave the constructor, and the test would
        // go on without a session; qFatal() ends the run instead.
        if (!terminal->signIn() || !terminal->agentConnected())
            qFatal("The terminal did not sign in");
    }

    AppState &state() { return *terminal->state; }
    OrderJournal &journal() { return terminal->state->journal(); }

    // Makes the next order posts fail in the given way.
    void fail(Failure failure)
    {
        switch (failure) {
        case Failure::refused:
            // Nothing accepts the connection, so the request never reaches the server and the
            // order can be sent later without risk of a second one.
            terminal->config->setApiBaseUrl(refusingUrl());
            break;
        case Failure::serverError:
            store.server.on("POST", createOrderPath,
                            FakeReply::envelopeError(500, s("The order could not be saved."), s("Database busy")));
            break;
        case Failure::heldPastDeadline:
            // The server takes the order and stays silent, so the request ends at the shortened
            // deadline of 300 ms. recover() puts the timeout back.
            state().api().setTimeout(std::chrono::milliseconds(300));
            store.server.on("POST", createOrderPath, FakeReply::silence());
            break;
        case Failure::droppedAfterSending:
            // The dropper takes the place of the server and counts requests itself, which is why
            // the store sees none in this case.
            terminal->config->setApiBaseUrl(dropper.url());
            break;
        case Failure::unreadableSuccess:
            // A proxy's page, or an answer cut off on its way: the server may have stored the order.
            store.server.on("POST", createOrderPath, FakeReply::html(200));
            break;
        }
    }

    // Undoes whatever fail() changed, whichever case it was: the address, the timeout and the
    // reply to order posts. It does not wake the outbox; a test does that by a request, by the
    // timer or by calling resendQueued().
    void recover()
    {
        terminal->config->setApiBaseUrl(store.server.baseUrl());
        state().api().setTimeout(std::chrono::seconds(5));
        store.acceptOrders();
    }

    // Kitchen tickets printed, by the number they carry.
    QStringList kitchenTickets() const { return printed(s("KitchenTicket")); }
    QStringList receipts() const { return printed(s("Receipt58m")); }
    // Picks the print messages for one report and returns their order numbers as they arrived,
    // repeats included. Comparing the whole list therefore checks the order and shows a ticket
    // printed twice.
    QStringList printed(const QString &report) const
    {
        QStringList numbers;
        for (const Json &message : agent.receivedJson()) {
            if (message.value("action", "") != "print" || message.value("reportDescription", "") != report.toStdString())
                continue;
            // The ticket travels as JSON inside a Base64 string, so it is decoded and parsed again
            // to reach the number.
            const Json ticket = Json::parse(QByteArray::fromBase64(QByteArray::fromStdString(
                                                                       message.at("businessObjectBase64").get<std::string>()))
                                                .toStdString());
            numbers.append(QString::fromStdString(ticket.at("orderNumber").get<std::string>()));
        }
        return numbers;
    }

    // Placed and discarded entries are asked for as well, so an order can still be found after it
    // is settled.
    QList<JournalEntry> all() const
    {
        return terminal->state->journal().entries({EntryState::approved, EntryState::queued, EntryState::sending,
                                                   EntryState::placed, EntryState::rejected, EntryState::uncertain,
                                                   EntryState::discarded});
    }
};

} // namespace

// Lets Failure be stored in a QVariant and so be a column of test data. The macro specialises a
// global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Failure)

class TestOrderOutbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFailureEndsInItsState_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<EntryState>("state");
        // Counts the posts that reached the store, not the attempts made. It is 0 for a refused
        // connection and also for a dropped one, whose request went to the dropper.
        QTest::addColumn<int>("posts");
        QTest::addRow("connection refused") << Failure::refused << EntryState::queued << 0;
        QTest::addRow("500 envelope") << Failure::serverError << EntryState::rejected << 1;
        QTest::addRow("answer held past the deadline") << Failure::heldPastDeadline << EntryState::uncertain << 1;
        QTest::addRow("connection lost after sending") << Failure::droppedAfterSending << EntryState::uncertain << 0;
        QTest::addRow("success status, body not JSON") << Failure::unreadableSuccess << EntryState::uncertain << 1;
    }

    // Places one paid order under each failure, checks the entry, the basket and the tickets, then
    // brings the server back and checks that a queued order alone is sent again.
    void everyFailureEndsInItsState()
    {
        QFETCH(Failure, failure);
        QFETCH(EntryState, state);
        QFETCH(int, posts);
        Outbox f;
        f.terminal->fillBasket(s("first"));
        // Taken before the order is placed, because placing it can empty the basket that the entry
        // is compared with.
        const OrderDraft draft = f.state().cart().toDraft(true, s("Cash"));
        f.fail(failure);
        f.agent.clearReceived();
        QSignalSpy queued(&f.state(), &AppState::orderQueued);

        const auto outcome = await(f.state().placeOrder(true, s("Cash")));
        QCOMPARE(f.store.orderPosts().size(), posts);
        if (failure == Failure::droppedAfterSending)
            QCOMPARE(f.dropper.requests, 1);
        const QList<JournalEntry> entries = f.all();
        QCOMPARE(entries.size(), 1);
        const JournalEntry &entry = entries.first();
        QCOMPARE(entry.state, state);
        // An attempt counts even when the connection was refused and nothing was sent.
        QCOMPARE(entry.attempts, 1);
        QCOMPARE(entry.payment.method, s("Cash"));
        QVERIFY(entry.payment.paid);
        QCOMPARE(entry.draft.note, draft.note);
        QCOMPARE(entry.draft.total, draft.total);
        QVERIFY(entry.body.at("note") == "first");
        // What the server received is the body kept in the journal, key for key, so a later resend
        // can repeat the same order.
        if (posts > 0)
            QCOMPARE(f.store.orderPosts().first().json().dump(), entry.body.dump());

        switch (state) {
        case EntryState::queued:
            // Taken locally: the basket is free, the kitchen has its ticket under the local reference.
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            QCOMPARE(*outcome.value, entry.reference());
            QVERIFY(f.state().cart().isEmpty());
            QCOMPARE(queued.count(), 1);
            QCOMPARE(queued.first().first().toString(), entry.reference());
            QTRY_COMPARE(f.kitchenTickets(), QStringList{entry.reference()});
            QTRY_COMPARE(f.receipts(), QStringList{entry.reference()});
            // The entry is a copy read right after placeOrder() returned, so the order was already
            // marked as printed by then. Without that mark the ticket could be printed again once
            // the order is placed.
            QVERIFY(entry.printed);
            QCOMPARE(f.journal().waitingCount(), 1);
            break;
        case EntryState::rejected:
            // The server's own words; the basket stays for another try.
            QCOMPARE(outcome.errorText(), s("The order could not be saved.\nDatabase busy"));
            QCOMPARE(entry.error, outcome.errorText());
            QVERIFY(!f.state().cart().isEmpty());
            QCOMPARE(queued.count(), 0);
            QCOMPARE(f.journal().attentionCount(), 1);
            break;
        default:
            // The journal holds it for the operator; sending it from the basket again could order it twice.
            QVERIFY(!outcome.ok());
            QVERIFY2(outcome.errorText().contains(s("did not confirm order ") + entry.reference()),
                     qPrintable(outcome.errorText()));
            QVERIFY(f.state().cart().isEmpty());
            QCOMPARE(queued.count(), 0);
            QCOMPARE(f.journal().pending().uncertain, 1);
            break;
        }
        if (state != EntryState::queued) {
            // That something does not happen cannot be polled for, so the agent gets 50 ms in
            // which a wrong ticket could still arrive.
            QTest::qWait(50);
            QVERIFY(f.kitchenTickets().isEmpty());
        }

        // Only orders that never left are sent again by themselves.
        f.recover();
        // A request that succeeds tells the terminal that the server is back, and this wakes the
        // outbox.
        QVERIFY(await(f.state().refreshOrders()).ok());
        if (state == EntryState::queued) {
            QTRY_COMPARE(f.journal().entry(entry.id)->state, EntryState::placed);
            QCOMPARE(f.store.orderPosts().size(), 1);
        } else {
            // The outbox is also woken directly. It reports success with nothing to send, and the
            // number of posts stays where it was: 1 after a server error, 0 after a dropped
            // connection.
            QVERIFY(await(f.state().resendQueued()).ok());
            QCOMPARE(f.journal().entry(entry.id)->state, state);
            QCOMPARE(f.store.orderPosts().size(), posts);
        }
    }

    void waitingOrdersAreSentOnceEachInOrder_data()
    {
        QTest::addColumn<bool>("byTimer");
        QTest::addRow("every interval while some wait") << true;
        QTest::addRow("after a successful request") << false;
    }

    // Queues three orders while the server refuses connections, then wakes the outbox by timer or
    // by a request, and expects three posts in the order in which the orders were taken.
    void waitingOrdersAreSentOnceEachInOrder()
    {
        QFETCH(bool, byTimer);
        Outbox f;
        f.fail(Failure::refused);
        QStringList references;
        for (const char *note : {"first", "second", "third"}) {
            f.terminal->fillBasket(s(note));
            const auto outcome = await(f.state().placeOrder(false, s("Unpaid")));
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            references.append(*outcome.value);
        }
        QCOMPARE(f.journal().waitingCount(), 3);
        QTRY_COMPARE(f.kitchenTickets(), references);

        f.recover();
        if (byTimer)
            f.state().setResendInterval(std::chrono::milliseconds(50));
        else
            QVERIFY(await(f.state().refreshOrders()).ok());
        QTRY_COMPARE(f.journal().waitingCount(), 0);
        QCOMPARE(f.store.postedNotes(), (QStringList{s("first"), s("second"), s("third")}));
        const QList<JournalEntry> entries = f.all();
        QCOMPARE(entries.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(entries.at(i).state, EntryState::placed);
            // The server numbers orders as they arrive, from 2001 to 2003, so matching numbers
            // confirm the order of sending once more.
            QCOMPARE(entries.at(i).number, QString::number(2001 + i));
            QCOMPARE(f.store.orderPosts().at(i).json().dump(), entries.at(i).body.dump());
        }
        // Their kitchen tickets went out when they were taken: none a second time.
        QTRY_COMPARE(f.state().orders().size(), 3);
        QCOMPARE(f.kitchenTickets(), references);

        // Nothing is sent again, however often the outbox is woken.
        QVERIFY(await(f.state().resendQueued()).ok());
        QVERIFY(await(f.state().refreshOrders()).ok());
        QVERIFY(await(f.state().resendQueued()).ok());
        QCOMPARE(f.store.orderPosts().size(), 3);
    }

    void newOrderWaitsBehindEarlierOnes_data()
    {
        QTest::addColumn<bool>("paidByCard");
        QTest::addRow("placed from the basket") << false;
        QTest::addRow("card approval") << true;
    }

    void newOrderWaitsBehindEarlierOnes()
    {
        QFETCH(bool, paidByCard);
        Outbox f;
        f.fail(Failure::refused);
        f.terminal->fillBasket(s("first"));
        QVERIFY(await(f.state().placeOrder(false, s("Unpaid"))).ok());

        // The server is back but the outbox has not been woken yet: the next order does not overtake.
        f.recover();
        f.terminal->fillBasket(s("second"));
        const auto second =
            paidByCard ? await(f.state().placeApprovedOrder(*f.state().recordCardApproval(8.5, std::nullopt)))
                       : await(f.state().placeOrder(false, s("Unpaid")));
        QVERIFY2(second.ok(), qPrintable(second.errorText()));
        // The answer is a local reference although the server could be reached, which shows that
        // the order was queued behind the first and not posted at once.
        QVERIFY(second.value->startsWith(s("L-")));
        QVERIFY(f.state().cart().isEmpty());
        // Nothing here wakes the outbox by hand; placing the second order is enough to get both
        // sent.
        QTRY_COMPARE(f.journal().waitingCount(), 0);
        QCOMPARE(f.store.postedNotes(), (QStringList{s("first"), s("second")}));
    }

    // A rejected order leaves the queue, so the outbox goes on to the next one. If it stayed at
    // the head, a single withdrawn product would block every later order.
    void refusedOrderDoesNotHoldUpTheOthers()
    {
        Outbox f;
        f.fail(Failure::refused);
        for (const char *note : {"first", "second"}) {
            f.terminal->fillBasket(s(note));
            QVERIFY(await(f.state().placeOrder(false, s("Unpaid"))).ok());
        }
        f.recover();
        // The reply depends on the note, so the first order gets a 400 and the second is accepted
        // within the same pass of the outbox.
        f.store.server.on("POST", createOrderPath, [&f](const RecordedRequest &request) {
            if (request.json().value("note", "") == "first")
                return FakeReply::envelopeError(400, s("Product withdrawn"));
            return f.store.accept();
        });
        QVERIFY(await(f.state().resendQueued()).ok());
        const QList<JournalEntry> entries = f.all();
        QCOMPARE(entries.at(0).state, EntryState::rejected);
        QCOMPARE(entries.at(0).error, s("Product withdrawn"));
        QCOMPARE(entries.at(1).state, EntryState::placed);
        // The refused order appears once among the posts as well: it was sent, answered and not
        // tried again.
        QCOMPARE(f.store.postedNotes(), (QStringList{s("first"), s("second")}));
    }

    void operatorSettlesAnUncertainOrder_data()
    {
        QTest::addColumn<bool>("itIsThere");
        QTest::addRow("it is there") << true;
        QTest::addRow("send again") << false;
    }

    // Starts with a paid order the server received but did not answer, then settles it in one of
    // the two ways open to the operator: entering the number found on the server, or sending it
    // again.
    void operatorSettlesAnUncertainOrder()
    {
        QFETCH(bool, itIsThere);
        Outbox f;
        f.fail(Failure::heldPastDeadline);
        f.terminal->fillBasket(s("first"));
        QVERIFY(!await(f.state().placeOrder(true, s("Card"))).ok());
        const qint64 id = f.all().first().id;
        f.recover();

        // The checkout's retry of a paid order cannot send it twice by mistake.
        const auto retry = await(f.state().placeApprovedOrder(id));
        QVERIFY(!retry.ok());
        QCOMPARE(f.store.orderPosts().size(), 1);

        if (itIsThere) {
            // Confirming sends nothing, so the count stays at 1. The blanks around the typed
            // number are removed before it is stored.
            QVERIFY(f.state().confirmPlaced(id, s(" 2001 ")));
            QCOMPARE(f.store.orderPosts().size(), 1);
            QCOMPARE(f.journal().entry(id)->number, s("2001"));
        } else {
            const auto sent = await(f.state().sendAgain(id));
            QVERIFY2(sent.ok(), qPrintable(sent.errorText()));
            QCOMPARE(f.store.orderPosts().size(), 2);
            // The second post repeats the first byte for byte, so it comes from the journal and
            // not from the basket, which is empty by now.
            QCOMPARE(f.store.orderPosts().at(1).body, f.store.orderPosts().at(0).body);
            QCOMPARE(f.journal().entry(id)->number, *sent.value);
        }
        QCOMPARE(f.journal().entry(id)->state, EntryState::placed);
        // The kitchen hears of it once it is settled, and only then.
        QTRY_COMPARE(f.kitchenTickets().size(), 1);
        QCOMPARE(f.journal().pending().uncertain, 0);
        // A placed order is settled: it can neither be given another number nor be discarded.
        QVERIFY(!f.state().confirmPlaced(id, s("2002")));
        QVERIFY(!f.state().discardEntry(id));
    }

    // Records a card approval, ends the terminal before the order is placed, and lets a second
    // terminal on the same folder finish it from the journal. The customer must not be charged
    // twice, nor the payment be lost.
    void approvedPaymentIsPlacedAfterRestartWithoutChargingAgain()
    {
        QTemporaryDir dir;
        Store store;
        FakeAgent agent;
        agent.listen();
        const Json answer = {{"action", "pos.pay.result"}, {"id", "42"}, {"success", true}, {"authCode", "A1"}};
        double total = 0;
        {
            Terminal first(dir, store.server.baseUrl());
            QVERIFY(first.signIn());
            first.fillBasket(s("paid"));
            total = first.state->cart().total();
            QVERIFY(first.state->recordCardApproval(total, answer));
            // The terminal goes away before the order is placed.
        }
        QCOMPARE(store.orderPosts().size(), 0);

        Terminal second(dir, store.server.baseUrl(), agent.url());
        QVERIFY(second.signIn());
        QVERIFY(second.agentConnected());
        OrderJournal &journal = second.state->journal();
        QCOMPARE(journal.paidUnplacedCount(), 1);
        QVERIFY(second.state->pendingOnLeave().any());
        const JournalEntry entry = journal.entries({EntryState::approved}).first();
        QCOMPARE(entry.payment.approvedAmount, std::optional<double>(total));
        QCOMPARE(entry.payment.terminalAnswer->dump(), answer.dump());
        // The basket did not survive the restart, so the order placed next is built from the
        // journal entry alone.
        QVERIFY(second.state->cart().isEmpty());

        const auto placed = await(second.state->placeApprovedOrder(entry.id));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        QCOMPARE(*placed.value, s("2001"));
        QCOMPARE(store.orderPosts().size(), 1);
        const Json posted = store.orderPosts().first().json();
        QCOMPARE(posted.dump(), entry.body.dump());
        QVERIFY(posted.at("paid") == true);
        QVERIFY(posted.at("paymentMethod") == "Card");
        QCOMPARE(journal.paidUnplacedCount(), 0);
        QVERIFY(!second.state->pendingOnLeave().any());
        // Tickets as for any paid order; the card terminal was not asked again.
        QTRY_COMPARE(agent.receivedActions().count(s("print")), 2);
        QCOMPARE(agent.receivedActions().count(s("pos.pay")), 0);
        // Placing it twice sends nothing more.
        QCOMPARE(*await(second.state->placeApprovedOrder(entry.id)).value, s("2001"));
        QCOMPARE(store.orderPosts().size(), 1);
    }

    // Leaves one queued order and one approved payment behind, signs out, visits the demo and
    // signs in again, to see that each journal keeps to its own session.
    void whatWaitsStaysForTheNextSession()
    {
        Outbox f;
        f.fail(Failure::refused);
        f.terminal->fillBasket(s("first"));
        QVERIFY(await(f.state().placeOrder(false, s("Unpaid"))).ok());
        f.terminal->fillBasket(s("paid"));
        const auto approval = f.state().recordCardApproval(f.state().cart().total(), std::nullopt);
        QVERIFY(approval);

        JournalPending pending = f.state().pendingOnLeave();
        QCOMPARE(pending.queued, 1);
        QCOMPARE(pending.paidUnplaced, 1);
        // Signing out succeeds although the server still refuses connections. It closes the
        // journal, and with no journal open there is nothing to report as pending.
        QVERIFY(await(f.state().signOut()).ok());
        QVERIFY(!f.journal().isOpen());
        QVERIFY(!f.state().pendingOnLeave().any());

        // The demo keeps a journal of its own.
        QVERIFY(await(f.state().startDemo()).ok());
        // The server's two open entries must not show up here, or the demo could act on real
        // orders.
        QVERIFY(f.journal().openEntries().isEmpty());
        QVERIFY(f.journal().filePath().endsWith(OrderJournal::demoFileName()));
        QVERIFY(await(f.state().signOut()).ok());

        // Back with the server: the waiting order goes out on its own, the payment waits for the operator.
        f.recover();
        QVERIFY(f.terminal->signIn());
        QTRY_COMPARE(f.journal().waitingCount(), 0);
        QCOMPARE(f.store.postedNotes(), QStringList{s("first")});
        pending = f.state().pendingOnLeave();
        QCOMPARE(pending.queued, 0);
        QCOMPARE(pending.paidUnplaced, 1);
        // Signing in sends the queued order, but an approved payment is left alone until the
        // operator places it.
        QCOMPARE(f.journal().entry(*approval)->state, EntryState::approved);
    }

    // A paid order refused by the server counts as paid but unplaced until it is discarded. After
    // that it no longer holds up leaving, and sendAgain() turns it down without a post, so the
    // count stays at 1.
    void discardingGivesUpTheOrder()
    {
        Outbox f;
        f.fail(Failure::serverError);
        f.terminal->fillBasket(s("first"));
        QVERIFY(!await(f.state().placeOrder(true, s("Cash"))).ok());
        const qint64 id = f.all().first().id;
        QCOMPARE(f.state().pendingOnLeave().paidUnplaced, 1);
        QVERIFY(f.state().discardEntry(id));
        QCOMPARE(f.journal().entry(id)->state, EntryState::discarded);
        QVERIFY(!f.state().pendingOnLeave().any());
        QVERIFY(!await(f.state().sendAgain(id)).ok());
        QCOMPARE(f.store.orderPosts().size(), 1);
    }

    void corruptJournalAtStartIsMovedAsideAndTheTerminalWorks()
    {
        QTemporaryDir dir;
        // The folder and the spoiled file must exist before the demo starts, since that is when
        // the journal is opened.
        QVERIFY(QDir().mkpath(dir.filePath(s("journal"))));
        const QString path = dir.filePath(s("journal/") + OrderJournal::demoFileName());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, '\x07'));
        }
        // The demo runs without a back office, so the address can be one that refuses connections.
        Terminal terminal(dir, refusingUrl());
        QVERIFY(await(terminal.state->startDemo()).ok());
        OrderJournal &journal = terminal.state->journal();
        QVERIFY(journal.durable());
        QVERIFY2(journal.problem().contains(s("moved aside")), qPrintable(journal.problem()));
        const QStringList moved =
            QDir(dir.filePath(s("journal"))).entryList({s("orders-demo.broken-*.sqlite")}, QDir::Files);
        QCOMPARE(moved.size(), 1);
        // The size is still 8192 bytes, so the file was moved whole and not rewritten.
        QCOMPARE(QFileInfo(dir.filePath(s("journal/") + moved.first())).size(), 8192);

        terminal.fillBasket(s("demo"));
        const auto placed = await(terminal.state->placeOrder(false, s("Unpaid")));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        // In the demo the order is placed at once with no server involved, and the fresh journal
        // has recorded it.
        QCOMPARE(journal.entries({EntryState::placed}).size(), 1);
    }
};

QTEST_MAIN(TestOrderOutbox)
#include "tst_order_outbox.moc"
