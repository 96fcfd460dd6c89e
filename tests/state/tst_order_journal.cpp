/*
 * Checks that the journal keeps orders and payments across restarts, counts them and copes with a
 * file it cannot use. The typical test fills an OrderJournal in an inner scope, lets it go out of
 * scope to stand for the end of a run, and opens a second one on the same folder. That order
 * matters, because a journal opened while another holds the file is not durable. Tests that touch
 * the disk make their own temporary folder. The helpers read, damage or query the file from
 * outside, so the journal is not its own only witness.
 */
#include "l10n/strings.h"
#include "state/order_journal.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// Decodes the literal as UTF-8, so the customer name in fullDraft(), with its accent, dash and
// Persian letters, does not depend on the system's text encoding.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Neighbouring files are named after this one: the log adds -wal, the lock adds .lock, and a
// journal moved aside gets .broken- and the time before its ending.
const QString fileName = s("orders-test.sqlite");

// A draft that uses every field, with text that is not plain ASCII.
OrderDraft fullDraft()
{
    OrderDraft draft;
    draft.service = ServiceType::dineIn;
    // The amounts agree with the lines: 2 × 10.55 + 1 × 0 = 21.1, less 2.11, plus 0.3 and a third
    // in tips, gives the total of 19.6233 and so on.
    draft.subtotal = 21.1;
    draft.discount = 2.11;
    draft.extraCharge = 0.3;
    // A third has no finite decimal or binary form, so a journal that rounded amounts or wrote too
    // few digits would fail the exact comparison in sameDraft().
    draft.tips = 1.0 / 3.0;
    draft.total = 19.623333333333335;
    draft.paymentMethod = s("Card");
    draft.paid = true;
    draft.customerName = s("Zoë Ahmadi – زهرا");
    draft.phone = s("+44 7700 900123");
    draft.address = s("1 Harbour Row");
    draft.note = s("Ring the bell \"twice\"");
    draft.tableName = s("T4");
    OrderDraftLine pizza;
    pizza.productId = s("p-1");
    pizza.name = s("Margherita");
    pizza.qty = 2;
    pizza.unitPrice = 10.55;
    pizza.sizeId = s("s-14");
    pizza.size = s("Large 14\"");
    pizza.added = {s("Olives"), s("Extra cheese")};
    pizza.removed = {s("Basil")};
    pizza.note = s("well done");
    // The second line leaves its size, changes and note unset and costs nothing, so empty fields
    // and a zero price have to come back as they were too.
    OrderDraftLine drink;
    drink.productId = s("p-9");
    drink.name = s("Cola");
    drink.qty = 1;
    drink.unitPrice = 0;
    draft.lines = {pizza, drink};
    return draft;
}

// Compares amounts with == and no tolerance, and lines by position, so a changed order of lines
// counts as a difference. Shares are not looked at here; the test for bills paid in shares checks
// them itself.
bool sameDraft(const OrderDraft &a, const OrderDraft &b)
{
    // The sizes must agree before the loop, which uses a's positions to index b and would run past
    // the end of a shorter list.
    if (a.lines.size() != b.lines.size())
        return false;
    for (qsizetype i = 0; i < a.lines.size(); ++i) {
        const OrderDraftLine &x = a.lines.at(i);
        const OrderDraftLine &y = b.lines.at(i);
        if (x.productId != y.productId || x.name != y.name || x.qty != y.qty || x.unitPrice != y.unitPrice ||
            x.sizeId != y.sizeId || x.size != y.size || x.added != y.added || x.removed != y.removed ||
            x.note != y.note)
            return false;
    }
    return a.service == b.service && a.subtotal == b.subtotal && a.discount == b.discount &&
           a.extraCharge == b.extraCharge && a.tips == b.tips && a.total == b.total &&
           a.paymentMethod == b.paymentMethod && a.paid == b.paid && a.customerName == b.customerName &&
           a.phone == b.phone && a.address == b.address && a.note == b.note && a.tableName == b.tableName;
}

// Gives just the method and the paid flag, so the approved amount and the terminal's answer keep
// their defaults.
JournalPayment cash()
{
    return JournalPayment{s("Cash"), true};
}

// Returns an empty array when the file cannot be opened, the same as for an empty file. The
// damaged-pages case therefore checks the size before it edits the bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops the old content, so the file ends up with exactly these bytes even if it was
    // longer before.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The files moved aside next to the journal.
QStringList movedAside(const QTemporaryDir &dir)
{
    // Folders are listed because one damage case puts a folder where the journal belongs. The
    // pattern is open at the end, so a log moved along with its journal is listed as well.
    return QDir(dir.path()).entryList({s("*.broken-*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Reads one value of a journal file through a connection of the test's own.
QVariant pragma(const QString &path, const QString &statement)
{
    QVariant value;
    {
        // The database and query objects must be gone before removeDatabase() runs, or Qt warns
        // that the connection is still in use; the inner block sees to that.
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), s("probe"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // A statement without a result row, such as one that sets user_version, leaves the
            // value null. So does a failed one, which is why a caller that sets something reads it
            // back.
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(s("probe"));
    return value;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table for the slot of
// the same name, which then runs once for each row.
class TestOrderJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Takes one paid order from approval to placed and printed, closes the journal, and compares
    // what a second journal reads with what went in.
    void everyFieldSurvivesReopening()
    {
        QTemporaryDir dir;
        // ordered_json keeps keys in the order they were written, so comparing the dump() texts
        // later checks the order of the keys as well as their values.
        const Json body = {{"service", "dinein"}, {"total", 19.623333333333335}, {"note", "Ring the bell"}};
        const Json fallback = {{"order", {{"type", 3}}}, {"entries", Json::array()}};
        const Json answer = {{"action", "pos.pay.result"}, {"id", "1718000000000"}, {"success", true}, {"authCode", "A1B2"}};
        qint64 id = 0;
        {
            OrderJournal journal;
            journal.open(dir.path(), fileName);
            QVERIFY(journal.durable());
            QVERIFY(journal.problem().isEmpty());
            QSignalSpy committed(&journal, &OrderJournal::entryChanged);
            const auto added = journal.add(EntryState::approved, fullDraft(), body, fallback,
                                           JournalPayment{s("Card"), true, 19.62, answer});
            QVERIFY(added);
            id = *added;
            QVERIFY(journal.startSending(id));
            QVERIFY(journal.markPlaced(id, s("2001")));
            QVERIFY(journal.markPrinted(id));
            // Four calls touch the entry but three signals are expected, the first carrying the
            // approved state and the last the placed one.
            QCOMPARE(committed.count(), 3);
            QCOMPARE(committed.at(0).at(1).value<EntryState>(), EntryState::approved);
            QCOMPARE(committed.at(2).at(1).value<EntryState>(), EntryState::placed);
        }
        // Written ahead to a log, in the schema of this version.
        QCOMPARE(pragma(dir.filePath(fileName), s("PRAGMA journal_mode")).toString(), s("wal"));
        QCOMPARE(pragma(dir.filePath(fileName), s("PRAGMA user_version")).toInt(), OrderJournal::schemaVersion);

        OrderJournal journal;
        journal.open(dir.path(), fileName);
        QVERIFY(journal.problem().isEmpty());
        // This journal object has seen none of the calls above, so what it returns must come from
        // the file.
        const std::optional<JournalEntry> entry = journal.entry(id);
        QVERIFY(entry);
        QCOMPARE(entry->state, EntryState::placed);
        QCOMPARE(entry->number, s("2001"));
        // One startSending() makes one attempt; placing and printing add none.
        QCOMPARE(entry->attempts, 1);
        QVERIFY(entry->printed);
        QVERIFY(sameDraft(entry->draft, fullDraft()));
        QCOMPARE(entry->body.dump(), body.dump());
        QCOMPARE(entry->fallbackBody.dump(), fallback.dump());
        QCOMPARE(entry->payment.method, s("Card"));
        QVERIFY(entry->payment.paid);
        QCOMPARE(entry->payment.approvedAmount, std::optional<double>(19.62));
        QVERIFY(entry->payment.terminalAnswer);
        QCOMPARE(entry->payment.terminalAnswer->dump(), answer.dump());
        QCOMPARE(entry->reference(), s("L-") + QString::number(id));
    }

    // A bill paid in shares: each share taken replaces the approved entry's payment, and the shares
    // come back in order after a restart. Once the entry left "approved" it is not rewritten.
    void sharesGrowOnTheApprovedEntryAndSurviveReopening()
    {
        QTemporaryDir dir;
        OrderDraft draft = fullDraft();
        draft.shares = {PaymentShare{s("Card"), 9.81}};
        qint64 id = 0;
        {
            OrderJournal journal;
            journal.open(dir.path(), fileName);
            const auto added = journal.add(EntryState::approved, draft, Json::object(), Json::object(),
                                           JournalPayment{s("Card"), true, 9.81, std::nullopt});
            QVERIFY(added);
            id = *added;
            // The second share is appended and the whole payment stated anew, so the approved
            // amount becomes 9.81 + 9.81 = 19.62 and not the latest share alone.
            draft.shares.append(PaymentShare{s("Cash"), 9.81});
            draft.paymentMethod = s("Card+Cash");
            QVERIFY(journal.updatePayment(id, draft, Json{{"paid", true}}, Json::object(),
                                          JournalPayment{s("Card+Cash"), true, 19.62, std::nullopt}));
            QCOMPARE(journal.entry(id)->state, EntryState::approved);
        }
        OrderJournal journal;
        journal.open(dir.path(), fileName);
        const std::optional<JournalEntry> entry = journal.entry(id);
        QVERIFY(entry);
        QCOMPARE(entry->payment.method, s("Card+Cash"));
        QCOMPARE(entry->payment.approvedAmount, std::optional<double>(19.62));
        QCOMPARE(entry->draft.paymentMethod, s("Card+Cash"));
        QCOMPARE(entry->draft.shares.size(), 2);
        QCOMPARE(entry->draft.shares.at(0).method, s("Card"));
        QCOMPARE(entry->draft.shares.at(1).method, s("Cash"));
        QCOMPARE(entry->draft.shares.at(1).amount, 9.81);
        QCOMPARE(entry->body.dump(), std::string("{\"paid\":true}"));

        QVERIFY(journal.startSending(id));
        // The refused call would have set the amount to 1.0. Reading 19.62 afterwards shows that
        // it returned false without writing.
        QVERIFY(!journal.updatePayment(id, draft, Json::object(), Json::object(),
                                       JournalPayment{s("Card"), true, 1.0, std::nullopt}));
        QCOMPARE(journal.entry(id)->payment.approvedAmount, std::optional<double>(19.62));
    }

    // Opening the journal turns an entry left in sending into uncertain, since nobody can tell
    // whether the server stored it. Were it put back in the queue, it would be sent again and
    // might be ordered twice.
    void orderOnItsWayWhenTheTerminalStoppedIsUncertain()
    {
        QTemporaryDir dir;
        qint64 sending = 0;
        qint64 queued = 0;
        {
            OrderJournal journal;
            journal.open(dir.path(), fileName);
            sending = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
            queued = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
            QVERIFY(journal.startSending(sending));
            // The queued order and the one on its way both count as waiting, which makes 2. After
            // reopening, the uncertain one has dropped out and 1 is left.
            QCOMPARE(journal.waitingCount(), 2);
        }
        OrderJournal journal;
        journal.open(dir.path(), fileName);
        QCOMPARE(journal.entry(sending)->state, EntryState::uncertain);
        QVERIFY(journal.entry(sending)->error.contains(s("may have reached the server")));
        QCOMPARE(journal.entry(queued)->state, EntryState::queued);
        // The uncertain order was added first, yet nextQueued() passes over it.
        QCOMPARE(journal.nextQueued()->id, queued);
        QCOMPARE(journal.waitingCount(), 1);
        QCOMPARE(journal.pending().uncertain, 1);
    }

    // A paid order caught on its way by a crash may be on the server or not; its money was taken
    // either way, so it counts with the payments that have no placed order.
    void paidOrderCaughtWhileSendingCountsAsPaidUnplaced_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addRow("paid") << true;
        QTest::addRow("unpaid") << false;
    }

    void paidOrderCaughtWhileSendingCountsAsPaidUnplaced()
    {
        QFETCH(bool, paid);
        QTemporaryDir dir;
        {
            OrderJournal journal;
            journal.open(dir.path(), fileName);
            const JournalPayment payment = paid ? cash() : JournalPayment{s("Unpaid"), false};
            // Adding the entry directly as sending, then ending the scope, leaves the file as a
            // run that stopped in the middle of a request would.
            QVERIFY(journal.add(EntryState::sending, fullDraft(), Json(), Json(), payment));
        }
        OrderJournal journal;
        journal.open(dir.path(), fileName);
        const JournalPending pending = journal.pending();
        QCOMPARE(pending.uncertain, 1);
        // A paid order shows up in uncertain, paidUnplaced and paidUncertain at once. These
        // figures overlap, so they must not be added together.
        QCOMPARE(pending.paidUnplaced, paid ? 1 : 0);
        QCOMPARE(pending.paidUncertain, paid ? 1 : 0);
        QCOMPARE(pending.approved, 0);
        QCOMPARE(journal.paidUnplacedCount(), paid ? 1 : 0);
    }

    // Six entries end in six different situations: waiting, on its way, approved by card, paid but
    // rejected, uncertain and unpaid, and placed. The placed one is settled, which leaves five
    // open.
    void pendingCountsWhatWouldStayBehind()
    {
        QTemporaryDir dir;
        OrderJournal journal;
        journal.open(dir.path(), fileName);
        const JournalPayment unpaid{s("Unpaid"), false};
        const JournalPayment card{s("Card"), true, 9.5, std::nullopt};
        const qint64 a = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), unpaid);
        const qint64 b = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), unpaid);
        journal.add(EntryState::approved, fullDraft(), Json(), Json(), card);
        const qint64 d = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), card);
        const qint64 e = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), unpaid);
        const qint64 f = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), unpaid);
        QVERIFY(journal.startSending(b));
        QVERIFY(journal.setState(d, EntryState::rejected, s("Kitchen closed")));
        QVERIFY(journal.setState(e, EntryState::uncertain));
        QVERIFY(journal.markPlaced(f, s("7")));
        Q_UNUSED(a);

        const JournalPending pending = journal.pending();
        QCOMPARE(pending.queued, 2); // one waiting, one on its way
        QCOMPARE(pending.sending, 1);
        // queuedCount() leaves out the order on its way, so it is 1 where pending().queued is 2.
        QCOMPARE(journal.queuedCount(), 1);
        QCOMPARE(pending.rejected, 1);
        QCOMPARE(pending.uncertain, 1);
        QCOMPARE(pending.paidUnplaced, 2); // the approved payment and the paid order refused
        QCOMPARE(pending.approved, 1);
        // The approved, rejected and uncertain entries need somebody to act; the other two of the
        // five open ones go out without help.
        QCOMPARE(journal.attentionCount(), 3);
        QCOMPARE(journal.openEntries().size(), 5);
        QVERIFY(journal.setState(d, EntryState::discarded, s("Kitchen closed")));
        // Discarding the rejected order takes its payment out of the count, which leaves the
        // approved one.
        QCOMPARE(journal.pending().paidUnplaced, 1);
    }

    void placedAndDiscardedArePrunedAfterThirtyDays_data()
    {
        // The placed rows lie on both sides of the limit, at 29 and 31 days. The unsettled states
        // get 90 days, to show that age alone does not remove an order somebody still has to deal
        // with.
        QTest::addColumn<EntryState>("state");
        QTest::addColumn<int>("ageDays");
        QTest::addColumn<bool>("kept");
        QTest::addRow("placed 29 days ago") << EntryState::placed << 29 << true;
        QTest::addRow("placed 31 days ago") << EntryState::placed << 31 << false;
        QTest::addRow("discarded 31 days ago") << EntryState::discarded << 31 << false;
        QTest::addRow("queued 90 days ago") << EntryState::queued << 90 << true;
        QTest::addRow("rejected 90 days ago") << EntryState::rejected << 90 << true;
        QTest::addRow("uncertain 90 days ago") << EntryState::uncertain << 90 << true;
        QTest::addRow("approved 90 days ago") << EntryState::approved << 90 << true;
    }

    void placedAndDiscardedArePrunedAfterThirtyDays()
    {
        QFETCH(EntryState, state);
        QFETCH(int, ageDays);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        // The clock reads this variable by reference, so moving it ages the entry without waiting.
        // From 1 March, 29 days lead to 30 March and 31 days to 1 April.
        QDateTime now(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
        qint64 id = 0;
        {
            OrderJournal journal;
            journal.setClock([&now] { return now; });
            journal.open(dir.path(), fileName);
            id = *journal.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
            // A placed order needs its number, so it goes through markPlaced(). For the queued row
            // setState() sets the state the entry already has, and that must succeed too.
            QVERIFY(state == EntryState::placed ? journal.markPlaced(id, s("1")) : journal.setState(id, state));
        }
        now = now.addDays(ageDays);
        OrderJournal journal;
        journal.setClock([&now] { return now; });
        journal.open(dir.path(), fileName);
        QCOMPARE(journal.entry(id).has_value(), kept);
    }

    void unusableFileIsMovedAsideAndAFreshOneStarted_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addRow("not a database") << s("garbage");
        QTest::addRow("damaged pages") << s("pages");
        QTest::addRow("from a newer version") << s("newer");
        QTest::addRow("a folder in its place") << s("folder");
    }

    // Spoils the file in one of four ways, opens it, and expects a durable fresh journal, a notice
    // that names the moved file, and the old content under that name.
    void unusableFileIsMovedAsideAndAFreshOneStarted()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QByteArray wal;
        if (damage == s("garbage")) {
            writeAll(path, QByteArray("this is not a journal at all ").repeated(200));
            // Its log goes with it, so the two can still be read together.
            wal = QByteArray("log bytes");
            writeAll(path + s("-wal"), wal);
        } else if (damage == s("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            {
                OrderJournal journal;
                journal.open(dir.path(), fileName);
                // Forty orders make the file longer than 3 × 4096 bytes, which the damaged-pages
                // case needs for the part it overwrites.
                for (int i = 0; i < 40; ++i)
                    journal.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
            }
            if (damage == s("newer")) {
                // Setting the version returns no row, and neither would a failed statement, so the
                // read on the next line is what confirms the 99.
                QVERIFY(pragma(path, s("PRAGMA user_version=99")).isNull());
                QCOMPARE(pragma(path, s("PRAGMA user_version")).toInt(), 99);
            } else {
                QByteArray bytes = readAll(path);
                QVERIFY(bytes.size() > 3 * 4096);
                // Overwrites bytes 4096 to 12287 and keeps the length. SQLite's header sits in the
                // first 100 bytes and stays valid, so the damage shows only to a check that looks
                // further into the file.
                bytes.replace(4096, 2 * 4096, QByteArray(2 * 4096, '\x5a'));
                writeAll(path, bytes);
            }
        }
        // Read before opening, because opening renames the file. A folder has no bytes of its own,
        // so its case skips the comparison later.
        const QByteArray before = QFileInfo(path).isFile() ? readAll(path) : QByteArray();

        OrderJournal journal;
        // A fixed clock makes the new name predictable: 1 March 2026 at 12:30:05 becomes
        // 20260301-123005.
        journal.setClock([] { return QDateTime(QDate(2026, 3, 1), QTime(12, 30, 5), QTimeZone::utc()); });
        journal.open(dir.path(), fileName);
        QVERIFY(journal.isOpen());
        QVERIFY(journal.durable());
        QVERIFY2(journal.problem().contains(s("moved aside")), qPrintable(journal.problem()));
        QVERIFY(journal.problem().contains(s("orders-test.broken-20260301-123005.sqlite")));

        // Nothing of the old file was lost: it sits beside the new one as it was.
        const QStringList moved = movedAside(dir);
        QVERIFY(moved.contains(s("orders-test.broken-20260301-123005.sqlite")));
        const QString movedPath = dir.filePath(s("orders-test.broken-20260301-123005.sqlite"));
        if (damage != s("folder"))
            QCOMPARE(readAll(movedPath), before);
        // SQLite looks for a log under the database's name plus -wal, so the log has to take on
        // the new name in the same form. Just the garbage case wrote one.
        if (!wal.isEmpty())
            QCOMPARE(readAll(movedPath + s("-wal")), wal);

        // The fresh journal works and is the one found next time.
        const auto id = journal.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
        QVERIFY(id);
        // Closed first, since a journal that is still held keeps another from opening the file
        // durably.
        journal.close();
        OrderJournal again;
        again.open(dir.path(), fileName);
        QVERIFY(again.problem().isEmpty());
        // The single entry is the one just added; the forty of a spoiled journal do not come back.
        // The unchanged number of moved files shows that the fresh file was accepted as it is.
        QCOMPARE(again.openEntries().size(), 1);
        QCOMPARE(movedAside(dir).size(), moved.size());
    }

    void journalInUseByAnotherCopyIsLeftAlone()
    {
        QTemporaryDir dir;
        {
            OrderJournal first;
            first.open(dir.path(), fileName);
            first.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
        }
        const QByteArray before = readAll(dir.filePath(fileName));
        QLockFile otherCopy(dir.filePath(fileName) + s(".lock"));
        // A wait of 0 means one attempt. The lock is then held until the test ends, as the object
        // lives that long.
        QVERIFY(otherCopy.tryLock(0));

        OrderJournal journal;
        journal.open(dir.path(), fileName);
        // Open but not durable means that orders are accepted in memory and will not outlive this
        // run.
        QVERIFY(journal.isOpen());
        QVERIFY(!journal.durable());
        QVERIFY(journal.problem().contains(s("in use by another copy")));
        QVERIFY(movedAside(dir).isEmpty());
        QCOMPARE(readAll(dir.filePath(fileName)), before);
        // Orders still go through, kept in memory, and nothing from the other copy's queue is taken.
        QVERIFY(!journal.nextQueued());
        QVERIFY(journal.add(EntryState::queued, fullDraft(), Json(), Json(), cash()));
        // Just the new order counts; had the stored one been read from the file, this would be 2.
        QCOMPARE(journal.waitingCount(), 1);
    }

    // A lock left by a run that ended without removing it (a crash, a power cut) whose process id the
    // system has given to this run: the journal is this run's, not another copy's.
    void lockLeftUnderThisProcessIdIsTakenOver()
    {
        QTemporaryDir dir;
        {
            OrderJournal first;
            first.open(dir.path(), fileName);
            first.add(EntryState::queued, fullDraft(), Json(), Json(), cash());
        }
        {
            // A lock file naming this process, held by nobody.
            QLockFile earlier(dir.filePath(s("earlier.lock")));
            QVERIFY(earlier.tryLock(0));
            // The copy is made while the lock is held, because QLockFile removes its file on
            // release. What remains names this process but has no lock object behind it.
            QVERIFY(QFile::copy(dir.filePath(s("earlier.lock")), dir.filePath(fileName) + s(".lock")));
        }

        OrderJournal journal;
        journal.open(dir.path(), fileName);
        QVERIFY2(journal.problem().isEmpty(), qPrintable(journal.problem()));
        QVERIFY(journal.durable());
        // The order of the first run is found, so this journal works on the real file and not in
        // memory.
        QCOMPARE(journal.waitingCount(), 1);

        // While this run holds it, a second opening in the same run is still refused.
        OrderJournal second;
        // The process id alone cannot tell the two cases apart: the lock left behind and the one
        // held now both name this process.
        second.open(dir.path(), fileName);
        QVERIFY(!second.durable());
    }

    // Every problem the journal can report reaches the operator in their language, whatever
    // fills its places.
    void everyProblemTextIsTranslated_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // Each pair of language and notice gets its own row, so a failure names both. The row's
        // name cuts the text to 60 characters, while the data keeps it whole.
        for (const char *code : {"fa", "ar"}) {
            for (const QString &text : OrderJournal::noticeTexts())
                QTest::addRow("%s: %s", code, qPrintable(text.left(60))) << s(code) << text;
        }
    }

    void everyProblemTextIsTranslated()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        const auto &rows = Strings::table(code);
        // The full text is looked up as a key and must match exactly, so a notice reworded in the
        // journal but not in the tables fails here.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [&](const auto &row) { return row.first == text; }));
    }

    // Server and organisation both shape the file name, so orders meant for one back office do not
    // turn up in the queue of another.
    void onePerServerAndOrganisation()
    {
        const QString a = OrderJournal::fileNameFor(s("https://bo.example.com"), s("harbour"));
        // Capitals and the blank at the end make no difference, so an organisation typed a little
        // differently at sign-in still leads to its waiting orders.
        QCOMPARE(OrderJournal::fileNameFor(s("https://bo.example.com"), s("Harbour ")), a);
        QVERIFY(OrderJournal::fileNameFor(s("https://bo.example.com"), s("quayside")) != a);
        QVERIFY(OrderJournal::fileNameFor(s("https://other.example.com"), s("harbour")) != a);
        QVERIFY(OrderJournal::fileNameFor(s("https://bo.example.com"), QString()) != a);
        QVERIFY(a != OrderJournal::demoFileName());
        // The scheme is left out, dots in the host become dashes and the organisation follows.
        // More text comes after the last dash, so only the beginning is compared.
        QVERIFY(a.startsWith(s("orders-bo-example-com-harbour-")));
        // Whatever the organisation is called, the name is one plain file name.
        const QString odd = OrderJournal::fileNameFor(s("http://127.0.0.1:8080"), s("../../x\\y:*?"));
        QVERIFY(!odd.contains(QLatin1Char('/')) && !odd.contains(QLatin1Char('\\')) && !odd.contains(QLatin1Char(':')));
    }
};

QTEST_MAIN(TestOrderJournal)
#include "tst_order_journal.moc"
