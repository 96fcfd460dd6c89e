#include "store_fixture.h"
#include "ui/checkout/checkout_model.h"

#include <QSignalSpy>

using namespace storefixture;

// A card payment is journaled the moment it is approved, also when the checkout was left while the
// card terminal waited; where its order ended up is then in the journal, not lost in the background.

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
        QTemporaryDir dir;
        Store store;
        FakeAgent agent;
        agent.listen();
        std::optional<Json> payRequest;
        agent.setResponder([&payRequest](const Json &request) -> QList<AgentFrame> {
            if (request.value("action", "") == "pos.pay")
                payRequest = request;
            return {};
        });
        Terminal terminal(dir, store.server.baseUrl(), agent.url());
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
