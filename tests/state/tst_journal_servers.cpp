#include "l10n/strings.h"
#include "store_fixture.h"
#include "ui/login/server_dialog_model.h"
#include "ui/orders/queue_model.h"

#include <QDir>
#include <QSignalSpy>

using namespace storefixture;

// A terminal that works with more than one back office keeps one journal per server and
// organisation. What is unfinished in any of them stays in sight whichever server the session is
// for, goes only to the server it was taken for, and a journal that could not be used is told to
// the operator.

namespace {

// The row of the queue for an entry of another server's journal, or null.
const QueueRow *elsewhereRow(const QueueModel &queue, qint64 id)
{
    for (const QueueRow &row : queue.rows()) {
        if (row.elsewhere && row.kept.entry.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

class TestJournalServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An outage on the first server leaves a paid cash order queued; the operator moves to a second
    // server in the server dialog (asked first), the terminal stops, and the next sign-in is to
    // the second server. The order is shown there with its server, is not sent there, and goes out
    // once a session with the first server runs.
    void queuedPaidOrderStaysWithItsServer()
    {
        QTemporaryDir dir;
        Store first;
        Store second;
        FakeAgent agent;
        agent.listen();
        qint64 id = 0;
        {
            Terminal terminal(dir, first.server.baseUrl(), agent.url());
            QVERIFY(terminal.signIn());
            terminal.state->setResendInterval(std::chrono::hours(1));
            // Nothing reaches the first server now: the order waits.
            terminal.config->setApiBaseUrl(refusingUrl());
            terminal.fillBasket(s("cash"));
            const auto placed = await(terminal.state->placeOrder(true, s("Cash")));
            QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
            QVERIFY(JournalEntry::isLocalReference(*placed.value));
            id = terminal.state->journal().entries({EntryState::queued}).first().id;
            terminal.config->setApiBaseUrl(first.server.baseUrl());

            // The server dialog during the session: asked first, with what waits and for whom.
            ServerDialogModel dialog;
            dialog.setConfig(terminal.config.get());
            dialog.setCommands(terminal.state.get());
            QVERIFY(!dialog.changesSession());
            QVERIFY(dialog.changeQuestion().isEmpty());
            dialog.setAddress(second.server.baseUrl());
            QVERIFY(dialog.changesSession());
            const QString question = dialog.changeQuestion();
            QVERIFY2(question.contains(s("signs you out")), qPrintable(question));
            QVERIFY2(question.contains(s("1 order waits to be sent.")), qPrintable(question));
            QVERIFY2(question.contains(QUrl(first.server.baseUrl()).host()), qPrintable(question));
            QCOMPARE(dialog.save(), second.server.baseUrl());
            // The session was the first server's: it ends, so no order of it goes to the second.
            QTRY_COMPARE(terminal.state->mode(), SessionMode::signedOut);
            QVERIFY(!terminal.state->journal().isOpen());
            // The terminal stops here.
        }
        QCOMPARE(first.orderPosts().size(), 0);

        Terminal terminal(dir, second.server.baseUrl(), agent.url());
        QVERIFY(terminal.signIn());
        QVERIFY(terminal.agentConnected());
        QVERIFY(terminal.state->journal().openEntries().isEmpty());
        const QList<KeptJournalEntry> &others = terminal.state->otherJournals().entries();
        QCOMPARE(others.size(), 1);
        QCOMPARE(others.first().entry.id, id);
        QCOMPARE(others.first().entry.state, EntryState::queued);
        QVERIFY(others.first().entry.payment.paid);
        QCOMPARE(others.first().server, first.server.baseUrl());

        QueueModel queue;
        queue.setJournal(&terminal.state->journal());
        queue.setCommands(terminal.state.get());
        const QueueRow *row = elsewhereRow(queue, id);
        QVERIFY(row);
        const int index = int(row - queue.rows().constData());
        const QString serverText = queue.data(queue.index(index), QueueModel::ServerTextRole).toString();
        QVERIFY2(serverText.contains(QUrl(first.server.baseUrl()).host()) &&
                     serverText.contains(QString::number(QUrl(first.server.baseUrl()).port())) &&
                     serverText.contains(s("harbour")),
                 qPrintable(serverText));
        // Another server's order is never sent from here; it can be printed or discarded.
        QVERIFY(!queue.data(queue.index(index), QueueModel::CanSendAgainRole).toBool());
        QVERIFY(!queue.data(queue.index(index), QueueModel::CanConfirmPlacedRole).toBool());
        QVERIFY(queue.data(queue.index(index), QueueModel::CanPrintRole).toBool());
        QVERIFY(queue.data(queue.index(index), QueueModel::CanDiscardRole).toBool());
        QCOMPARE(queue.paidUnplacedCount(), 0);
        QCOMPARE(queue.attentionCount(), 1);
        QVERIFY2(queue.summaryText().contains(s("1 order waits for another server.")), qPrintable(queue.summaryText()));

        QSignalSpy finished(&queue, &QueueModel::finished);
        queue.print(row->key());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QTRY_COMPARE(agent.receivedActions().count(s("print")), 2);

        QVERIFY(await(terminal.state->resendQueued()).ok());
        QCOMPARE(second.orderPosts().size(), 0);
        QCOMPARE(first.orderPosts().size(), 0);

        // A session with the first server: it goes there, once.
        QVERIFY(await(terminal.state->signOut()).ok());
        terminal.config->setApiBaseUrl(first.server.baseUrl());
        QVERIFY(terminal.signIn());
        QTRY_COMPARE(first.orderPosts().size(), 1);
        QCOMPARE(first.postedNotes(), QStringList{s("cash")});
        QCOMPARE(second.orderPosts().size(), 0);
        QTRY_COMPARE(terminal.state->journal().entry(id)->state, EntryState::placed);
        QVERIFY(terminal.state->otherJournals().entries().isEmpty());
    }

    // Given up from another server's session, with the question a paid order gets.
    void anotherServersOrderCanBeDiscarded()
    {
        QTemporaryDir dir;
        Store first;
        Store second;
        qint64 id = 0;
        {
            Terminal terminal(dir, first.server.baseUrl());
            QVERIFY(terminal.signIn());
            terminal.fillBasket(s("card"));
            id = *terminal.state->recordCardApproval(terminal.state->cart().total(), std::nullopt);
        }
        Terminal terminal(dir, second.server.baseUrl());
        QVERIFY(terminal.signIn());
        QueueModel queue;
        queue.setJournal(&terminal.state->journal());
        queue.setCommands(terminal.state.get());
        const QueueRow *row = elsewhereRow(queue, id);
        QVERIFY(row);
        const QString key = row->key();
        QCOMPARE(queue.paidUnplacedCount(), 1);
        QVERIFY2(queue.paidUnplacedPrompt().contains(s("1 paid order was taken for another server")),
                 qPrintable(queue.paidUnplacedPrompt()));
        QVERIFY(queue.discardQuestionAt(key).contains(s("must be refunded")));
        queue.discardAt(key);
        QVERIFY(!elsewhereRow(queue, id));
        QCOMPARE(queue.paidUnplacedCount(), 0);

        // Discarded in its own journal, not sent anywhere.
        QVERIFY(await(terminal.state->signOut()).ok());
        terminal.config->setApiBaseUrl(first.server.baseUrl());
        QVERIFY(terminal.signIn());
        QCOMPARE(terminal.state->journal().entry(id)->state, EntryState::discarded);
        QCOMPARE(first.orderPosts().size(), 0);
        QCOMPARE(second.orderPosts().size(), 0);
    }

    // A journal that cannot be read is moved aside: the operator is told once which file was kept
    // and what to do with it, and the queue keeps saying it for the rest of the run.
    void journalMovedAsideIsToldOnceAndKept_data()
    {
        QTest::addColumn<bool>("sessionsJournal");
        QTest::addRow("the session's journal") << true;
        QTest::addRow("another server's journal") << false;
    }

    void journalMovedAsideIsToldOnceAndKept()
    {
        QFETCH(bool, sessionsJournal);
        QTemporaryDir dir;
        Store store;
        const QString folder = dir.filePath(s("journal"));
        QVERIFY(QDir().mkpath(folder));
        const QString damaged = sessionsJournal ? OrderJournal::fileNameFor(store.server.baseUrl(), s("harbour"))
                                                : OrderJournal::demoFileName();
        {
            QFile file(QDir(folder).filePath(damaged));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, '\x07'));
        }
        Terminal terminal(dir, store.server.baseUrl());
        QVERIFY(terminal.signIn());
        const QStringList moved = QDir(folder).entryList({s("*.broken-*.sqlite")}, QDir::Files);
        QCOMPARE(moved.size(), 1);

        QueueModel queue;
        queue.setJournal(&terminal.state->journal());
        queue.setCommands(terminal.state.get());
        const QString notice = queue.unseenNotice();
        QVERIFY2(notice.contains(moved.first()), qPrintable(notice));
        QVERIFY2(notice.contains(s("Give it to support")), qPrintable(notice));
        QCOMPARE(queue.problem(), notice);
        // Nothing waits: the header's indicator shows the problem without a count of nothing.
        QCOMPARE(queue.count(), 0);
        QVERIFY(queue.indicatorShown());
        QVERIFY(queue.indicatorAttention());
        QCOMPARE(queue.indicatorCount(), QString());
        QCOMPARE(queue.indicatorName(), s("Order queue"));
        QVERIFY2(queue.indicatorDescription().contains(moved.first()), qPrintable(queue.indicatorDescription()));

        // In Arabic the operator reads it in Arabic, the file named as it is on disk.
        Strings::setCurrentLocale(s("ar"));
        const QString arabic = queue.unseenNotice();
        const QString arabicName = queue.indicatorName();
        Strings::setCurrentLocale(s("en"));
        QVERIFY2(arabic.startsWith(s("تعذّر فتح سجل الطلبات (")), qPrintable(arabic));
        QVERIFY2(arabic.contains(s("نُقل جانبًا إلى ")), qPrintable(arabic));
        QVERIFY2(arabic.contains(moved.first()), qPrintable(arabic));
        QVERIFY2(!arabic.contains(s("moved aside")), qPrintable(arabic));
        QCOMPARE(arabicName, s("قائمة انتظار الطلبات"));
        queue.noticeSeen();
        QVERIFY(queue.unseenNotice().isEmpty());
        QCOMPARE(queue.problem(), notice);

        // Later sessions of the run open a good journal, and the queue still says it; not asked again.
        QVERIFY(await(terminal.state->signOut()).ok());
        QVERIFY(terminal.signIn());
        QVERIFY(terminal.state->journal().problem().isEmpty());
        QVERIFY(queue.unseenNotice().isEmpty());
        QCOMPARE(queue.problem(), notice);
        QCOMPARE(QDir(folder).entryList({s("*.broken-*.sqlite")}, QDir::Files), moved);
    }
};

QTEST_MAIN(TestJournalServers)
#include "tst_journal_servers.moc"
