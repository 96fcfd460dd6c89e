#include "store_fixture.h"
#include "ui/checkout/checkout_model.h"
#include "ui/orders/queue_logic.h"

#include <QSignalSpy>

using namespace storefixture;

// A card payment is journaled the moment it is approved, also when the checkout was left while the
// card terminal waited; where its order ended up is then in the journal, not lost in the background.

// A terminal with a store and a listening agent. The agent notes the card payment it is asked to take
// and leaves it unanswered: each case answers it as it needs.
struct CardCounter
{
    QTemporaryDir dir;
    Store store;
    FakeAgent agent;
    bool agentListening = agent.listen();
    std::optional<Json> payRequest;
    Terminal terminal{dir, store.server.baseUrl(), agent.url()};

    CardCounter()
    {
        agent.setResponder([this](const Json &request) -> QList<AgentFrame> {
            if (request.value("action", "") == "pos.pay")
                payRequest = request;
            return {};
        });
    }
};

class TestCheckoutJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void approvalAfterTheCheckoutWasLeft_data()
    {
        QTest::addColumn<bool>("serverTakesIt");
        QTest::addColumn<EntryState>("state");
        QTest::addRow("order placed") << true << EntryState::placed;
        QTest::addRow("order refused") << false << EntryState::rejected;
    }

    void approvalAfterTheCheckoutWasLeft()
    {
        QFETCH(bool, serverTakesIt);
        QFETCH(EntryState, state);
        CardCounter counter;
        auto &[dir, store, agent, agentListening, payRequest, terminal] = counter;
        QVERIFY(agentListening);
        QVERIFY(terminal.signIn());
        QVERIFY(terminal.agentConnected());
        terminal.fillBasket(s("paid at the terminal"));
        const double total = terminal.state->cart().total();
        if (!serverTakesIt)
            store.server.on("POST", createOrderPath, FakeReply::envelopeError(500, s("Kitchen closed")));

        auto checkout = std::make_unique<CheckoutModel>();
        checkout->setCart(&terminal.state->cart());
        checkout->setAgent(&terminal.state->agent());
        checkout->setCommands(terminal.state.get());
        checkout->pay();
        QTRY_VERIFY(payRequest.has_value());
        // The operator leaves the checkout while the card terminal still waits.
        checkout.reset();

        const Json answer = {{"action", "pos.pay.result"}, {"id", payRequest->at("id")}, {"success", true},
                             {"authCode", "LATE-1"}};
        agent.sendJson(answer);
        OrderJournal &journal = terminal.state->journal();
        QTRY_COMPARE(journal.entries({state}).size(), 1);
        const JournalEntry entry = journal.entries({state}).first();
        QCOMPARE(entry.payment.approvedAmount, std::optional<double>(total));
        QVERIFY(entry.payment.terminalAnswer->at("authCode") == "LATE-1");
        QCOMPARE(store.orderPosts().size(), 1);
        QCOMPARE(store.orderPosts().first().json().dump(), entry.body.dump());
        if (serverTakesIt) {
            QCOMPARE(entry.number, s("2001"));
            QVERIFY(terminal.state->cart().isEmpty());
        } else {
            // Waiting in the queue for the operator, with the server's reason and the payment.
            QCOMPARE(entry.error, s("Kitchen closed"));
            QCOMPARE(journal.paidUnplacedCount(), 1);
        }
    }

    // The card terminal acknowledges the cancel (or declines) and then approves all the same: the
    // money was taken. It is journaled with the basket it was taken for, put to the operator at
    // once, and waits for a decision, which signing out asks about first.
    void approvalAfterACancelIsKeptForTheOperator_data()
    {
        QTest::addColumn<bool>("operatorCancels"); // else the payment times out
        QTest::addColumn<QStringList>("answers");  // the terminal's actions after the wait ended
        QTest::addColumn<bool>("place");           // the operator's decision: place it, or refund
        QTest::addRow("cancel acknowledged, then approved; placed")
            << true << QStringList{s("pos.pay.cancelled"), s("approved")} << true;
        QTest::addRow("cancel acknowledged, declined, then approved; refunded")
            << true << QStringList{s("pos.pay.cancelled"), s("declined"), s("approved")} << false;
        QTest::addRow("timed out, cancel acknowledged, then approved; placed")
            << false << QStringList{s("pos.pay.cancelled"), s("approved")} << true;
    }

    void approvalAfterACancelIsKeptForTheOperator()
    {
        QFETCH(bool, operatorCancels);
        QFETCH(QStringList, answers);
        QFETCH(bool, place);
        CardCounter counter;
        auto &[dir, store, agent, agentListening, payRequest, terminal] = counter;
        QVERIFY(agentListening);
        if (operatorCancels)
            terminal.state->agent().setTimings({std::chrono::milliseconds(10), std::chrono::seconds(60)});
        QVERIFY(terminal.signIn());
        QVERIFY(terminal.agentConnected());
        terminal.fillBasket(s("charged"));
        const double charged = terminal.state->cart().total();

        CheckoutModel checkout;
        checkout.setCart(&terminal.state->cart());
        checkout.setAgent(&terminal.state->agent());
        checkout.setCommands(terminal.state.get());
        checkout.pay();
        QTRY_VERIFY(payRequest.has_value());
        if (operatorCancels)
            checkout.cancelPayment();
        QTRY_VERIFY(!checkout.busy());
        // The basket goes on after the cancel; the approval is not for what is in it now.
        terminal.fillBasket(s("rung up since"));
        const double grown = terminal.state->cart().total();
        QVERIFY(grown > charged);

        QSignalSpy told(terminal.state.get(), &AppState::lateCardApproval);
        for (const QString &answer : answers) {
            Json message = {
                {"action", answer == s("pos.pay.cancelled") ? "pos.pay.cancelled" : "pos.pay.result"},
                {"id", payRequest->at("id")}};
            if (answer != s("pos.pay.cancelled"))
                message["success"] = answer == s("approved");
            agent.sendJson(message);
        }
        QTRY_COMPARE(told.size(), 1);
        OrderJournal &journal = terminal.state->journal();
        const QList<JournalEntry> approved = journal.entries({EntryState::approved});
        QCOMPARE(approved.size(), 1);
        QCOMPARE(approved.at(0).draft.total, charged);
        QCOMPARE(approved.at(0).draft.note, s("charged"));
        QCOMPARE(approved.at(0).payment.approvedAmount, std::optional<double>(charged));
        QCOMPARE(told.at(0).at(0).toLongLong(), approved.at(0).id);
        QCOMPARE(terminal.state->lateApprovals().size(), 1);
        QCOMPARE(terminal.state->lateApprovals().at(0).entryId, approved.at(0).id);
        // Nothing is placed before the operator decides, and leaving says what would wait.
        QCOMPARE(store.orderPosts().size(), 0);
        QVERIFY(QueueLogic::leaveWarning(terminal.state->pendingOnLeave())
                    .contains(s("1 paid order has not been placed.")));

        if (place) {
            const auto number = await(terminal.state->placeLateApproval(approved.at(0).id));
            QVERIFY(number.ok());
            QCOMPARE(*number.value, s("2001"));
            QCOMPARE(store.postedNotes(), QStringList{s("charged")});
            QCOMPARE(journal.entry(approved.at(0).id)->state, EntryState::placed);
        } else {
            terminal.state->refundLateApproval(approved.at(0).id);
            QCOMPARE(journal.entry(approved.at(0).id)->state, EntryState::discarded);
            QCOMPARE(store.orderPosts().size(), 0);
        }
        QVERIFY(terminal.state->lateApprovals().isEmpty());
        QVERIFY(!terminal.state->pendingOnLeave().any());
        // What was rung up since stays in the basket.
        const double expected = place ? grown - charged : grown;
        QCOMPARE(qRound64(terminal.state->cart().total() * 100), qRound64(expected * 100));
    }

    void manualConfirmationIsJournaledBeforeTheOrderIsSent()
    {
        QTemporaryDir dir;
        Store store;
        store.server.on("POST", createOrderPath, FakeReply::silence());
        Terminal terminal(dir, store.server.baseUrl());
        QVERIFY(terminal.signIn());
        terminal.fillBasket(s("stand-alone machine"));
        const double total = terminal.state->cart().total();

        CheckoutModel checkout;
        checkout.setCart(&terminal.state->cart());
        checkout.setAgent(&terminal.state->agent());
        checkout.setCommands(terminal.state.get());
        QSignalSpy asked(&checkout, &CheckoutModel::manualCardRequested);
        checkout.pay();
        QCOMPARE(asked.count(), 1);
        checkout.answerManualCard(true);
        // While the order is on its way, the payment is in the journal already.
        QTRY_COMPARE(store.server.heldCount(), 1);
        const QList<JournalEntry> sending = terminal.state->journal().entries({EntryState::sending});
        QCOMPARE(sending.size(), 1);
        QCOMPARE(sending.first().payment.approvedAmount, std::optional<double>(total));
        QVERIFY(!sending.first().payment.terminalAnswer);
        store.server.release(0, store.accept());
        QTRY_VERIFY(!checkout.busy());
        QCOMPARE(terminal.state->journal().entry(sending.first().id)->state, EntryState::placed);
    }
};

QTEST_MAIN(TestCheckoutJournal)
#include "tst_checkout_journal.moc"
