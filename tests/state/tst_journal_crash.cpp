#include "store_fixture.h"

#include <QProcess>

using namespace storefixture;

// A terminal killed at each step of a paid card order: a fresh one on the same journal finds the
// payment, puts it before the operator, has sent nothing twice, and can finish the order; also when
// it first signs in to another server, which is shown the order with its server and never sent it.

class TestJournalCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedAtEachStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<EntryState>("found");
        QTest::addColumn<int>("posted");
        QTest::addColumn<bool>("otherServerFirst");
        for (const bool other : {false, true}) {
            const char *then = other ? ", another server first" : "";
            QTest::addRow("after the approval%s", then) << s("approved") << EntryState::approved << 0 << other;
            QTest::addRow("after journaling, before sending%s", then)
                << s("journaled") << EntryState::uncertain << 0 << other;
            QTest::addRow("while sending%s", then) << s("sending") << EntryState::uncertain << 1 << other;
            QTest::addRow("after the answer%s", then) << s("answered") << EntryState::placed << 1 << other;
        }
    }

    void killedAtEachStep()
    {
        QFETCH(QString, step);
        QFETCH(EntryState, found);
        QFETCH(int, posted);
        QFETCH(bool, otherServerFirst);
        QTemporaryDir dir;
        Store store;
        if (step == s("sending"))
            store.server.on("POST", createOrderPath, FakeReply::silence());

        QProcess helper;
        QByteArray output;
        connect(&helper, &QProcess::readyReadStandardOutput, this,
                [&helper, &output] { output += helper.readAllStandardOutput(); });
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(QStringLiteral(JOURNAL_CRASH_HELPER), {store.server.baseUrl(), dir.path(), step});
        QVERIFY(helper.waitForStarted());
        if (step == s("sending"))
            QTRY_COMPARE_WITH_TIMEOUT(store.server.heldCount(), 1, 30000);
        else
            QTRY_VERIFY2_WITH_TIMEOUT(output.contains("reached " + step.toUtf8()), output.constData(), 30000);
        helper.kill();
        QVERIFY(helper.waitForFinished(10000));
        QVERIFY2(!output.contains("failed"), output.constData());
        QCOMPARE(store.orderPosts().size(), posted);
        if (step == s("sending")) {
            // The server stores the order; its answer finds nobody.
            store.server.release(0, store.accept());
        }
        const std::vector<Json> ordersBefore = store.orders;

        // A fresh terminal on the same settings and journal.
        FakeAgent agent;
        agent.listen();
        Store other;
        Terminal terminal(dir, otherServerFirst ? other.server.baseUrl() : store.server.baseUrl(), agent.url());
        if (otherServerFirst) {
            QVERIFY(terminal.signIn());
            QVERIFY(terminal.state->journal().openEntries().isEmpty());
            const QList<KeptJournalEntry> &kept = terminal.state->otherJournals().entries();
            if (found == EntryState::placed) {
                QVERIFY(kept.isEmpty());
            } else {
                // Shown with the server it was taken for, and counted as paid without an order.
                QCOMPARE(kept.size(), 1);
                QCOMPARE(kept.first().entry.state, found);
                QVERIFY(kept.first().entry.payment.paid);
                QCOMPARE(kept.first().server, store.server.baseUrl());
                QCOMPARE(terminal.state->otherJournals().pending().paidUnplaced, 1);
            }
            QVERIFY(await(terminal.state->resendQueued()).ok());
            QCOMPARE(other.orderPosts().size(), 0);
            QVERIFY(await(terminal.state->signOut()).ok());
            terminal.config->setApiBaseUrl(store.server.baseUrl());
        }
        QVERIFY(terminal.signIn());
        QVERIFY(terminal.state->otherJournals().entries().isEmpty());
        QVERIFY(terminal.agentConnected());
        OrderJournal &journal = terminal.state->journal();
        QVERIFY2(journal.problem().isEmpty(), qPrintable(journal.problem()));
        const QList<JournalEntry> entries = journal.entries({EntryState::approved, EntryState::queued,
                                                             EntryState::sending, EntryState::placed,
                                                             EntryState::rejected, EntryState::uncertain});
        QCOMPARE(entries.size(), 1);
        const JournalEntry entry = entries.first();
        QCOMPARE(entry.state, found);

        // The payment is there as the card terminal gave it.
        QVERIFY(entry.payment.paid);
        QCOMPARE(entry.payment.method, s("Card"));
        QVERIFY(entry.payment.approvedAmount);
        QVERIFY(*entry.payment.approvedAmount > 0);
        QCOMPARE(*entry.payment.approvedAmount, entry.draft.total);
        QVERIFY(entry.payment.terminalAnswer);
        QVERIFY(entry.payment.terminalAnswer->at("authCode") == "CRASH-1");
        QCOMPARE(entry.draft.lines.size(), 1);
        // A paid order without a confirmed one on the server is put before the operator at once.
        QCOMPARE(journal.paidUnplacedCount(), found == EntryState::placed ? 0 : 1);

        // Nothing went out again by itself, whatever wakes the outbox.
        QVERIFY(await(terminal.state->refreshOrders()).ok());
        QVERIFY(await(terminal.state->resendQueued()).ok());
        QCOMPARE(store.orderPosts().size(), posted);
        QCOMPARE(other.orderPosts().size(), 0);

        // The operator finishes it.
        if (found == EntryState::approved) {
            QCOMPARE(journal.paidUnplacedCount(), 1);
            const auto placed = await(terminal.state->placeApprovedOrder(entry.id));
            QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        } else if (found == EntryState::uncertain && ordersBefore.empty()) {
            // The server's recent orders do not have it: sent again.
            QCOMPARE(terminal.state->orders().size(), 0);
            const auto sent = await(terminal.state->sendAgain(entry.id));
            QVERIFY2(sent.ok(), qPrintable(sent.errorText()));
        } else if (found == EntryState::uncertain) {
            // The server's recent orders have it: linked to its number, nothing sent.
            QCOMPARE(terminal.state->orders().size(), 1);
            QVERIFY(terminal.state->confirmPlaced(entry.id, terminal.state->orders().first().number));
        }
        const JournalEntry done = *journal.entry(entry.id);
        QCOMPARE(done.state, EntryState::placed);
        QCOMPARE(done.number, s("2001"));
        QCOMPARE(store.orders.size(), size_t(1));
        QCOMPARE(store.orderPosts().size(), 1);
        QCOMPARE(store.orderPosts().first().json().dump(), entry.body.dump());
        QVERIFY(!terminal.state->pendingOnLeave().any());
    }
};

QTEST_MAIN(TestJournalCrash)
#include "tst_journal_crash.moc"
