#include "state/order_journal.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The order journal commits to disk (write-ahead log, synchronous=FULL) on the screen's thread
// before the terminal acts: taking an order must stay far below a frame (16 ms).

namespace {

OrderDraft sampleDraft()
{
    OrderDraft draft;
    draft.service = ServiceType::delivery;
    draft.paymentMethod = QStringLiteral("Card");
    draft.paid = true;
    draft.customerName = QStringLiteral("Sam Baker");
    draft.phone = QStringLiteral("07700 900123");
    draft.address = QStringLiteral("1 Harbour Row");
    draft.note = QStringLiteral("Ring twice");
    for (int i = 0; i < 6; ++i) {
        OrderDraftLine line;
        line.productId = QStringLiteral("p-%1").arg(i);
        line.name = QStringLiteral("Pizza %1").arg(i);
        line.qty = 1 + i % 3;
        line.unitPrice = 9.5 + i;
        line.sizeId = QStringLiteral("s-12");
        line.size = QStringLiteral("Medium 12\"");
        line.added = {QStringLiteral("Olives"), QStringLiteral("Jalapeños")};
        line.removed = {QStringLiteral("Onion")};
        draft.lines.append(line);
        draft.subtotal += line.unitPrice * line.qty;
    }
    draft.total = draft.subtotal;
    return draft;
}

Json sampleBody(const OrderDraft &draft)
{
    return OrderJournal::draftToJson(draft);
}

const JournalPayment card{QStringLiteral("Card"), true, 64.5,
                          Json{{"action", "pos.pay.result"}, {"id", "1718000000000"}, {"success", true}}};

} // namespace

// What placing one order writes when the back office answers: the order as being sent before it
// leaves, "placed" with the server's number (both durable), and the printed ticket (not waited for).
static void BM_JournalOrderPlacement(benchmark::State &state)
{
    QTemporaryDir dir;
    OrderJournal journal;
    journal.open(dir.path(), QStringLiteral("bench.sqlite"));
    const OrderDraft draft = sampleDraft();
    const Json body = sampleBody(draft);
    for (auto _ : state) {
        const qint64 id = *journal.add(EntryState::sending, draft, body, body, card);
        journal.markPlaced(id, QStringLiteral("2001"));
        journal.markPrinted(id);
    }
    state.counters["durable"] = journal.durable() ? 1 : 0;
}
BENCHMARK(BM_JournalOrderPlacement)->Unit(benchmark::kMillisecond);

// One durable change of state: what blocks the screen's thread at one step of an order.
static void BM_JournalStateChange(benchmark::State &state)
{
    QTemporaryDir dir;
    OrderJournal journal;
    journal.open(dir.path(), QStringLiteral("bench.sqlite"));
    const OrderDraft draft = sampleDraft();
    const qint64 id = *journal.add(EntryState::queued, draft, sampleBody(draft), Json(), card);
    bool sending = false;
    for (auto _ : state) {
        sending = !sending;
        benchmark::DoNotOptimize(sending ? journal.startSending(id) : journal.setState(id, EntryState::queued));
    }
}
BENCHMARK(BM_JournalStateChange)->Unit(benchmark::kMillisecond);

// One durable commit: a card approval, the moment it arrives.
static void BM_JournalCardApproval(benchmark::State &state)
{
    QTemporaryDir dir;
    OrderJournal journal;
    journal.open(dir.path(), QStringLiteral("bench.sqlite"));
    const OrderDraft draft = sampleDraft();
    const Json body = sampleBody(draft);
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.add(EntryState::approved, draft, body, body, card));
}
BENCHMARK(BM_JournalCardApproval)->Unit(benchmark::kMillisecond);

// The screen thread's share of resending one of 100 waiting orders: the next one read back, then
// "sending" and "placed" committed (the network wait in between does not block).
static void BM_ResendStepOf100Waiting(benchmark::State &state)
{
    QTemporaryDir dir;
    OrderJournal journal;
    journal.open(dir.path(), QStringLiteral("bench.sqlite"));
    const OrderDraft draft = sampleDraft();
    const Json body = sampleBody(draft);
    for (auto _ : state) {
        if (journal.waitingCount() == 0) {
            state.PauseTiming();
            for (int i = 0; i < 100; ++i)
                journal.add(EntryState::queued, draft, body, body, card);
            state.ResumeTiming();
        }
        const qint64 id = journal.nextQueued()->id;
        journal.startSending(id);
        journal.markPlaced(id, QStringLiteral("2001"));
    }
}
BENCHMARK(BM_ResendStepOf100Waiting)->Unit(benchmark::kMillisecond);

// Opening a journal at sign-in, with a month of a busy store's placed orders in it (checked,
// brought up to date, pruned).
static void BM_OpenJournal(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        OrderJournal journal;
        journal.open(dir.path(), QStringLiteral("bench.sqlite"));
        const OrderDraft draft = sampleDraft();
        const Json body = sampleBody(draft);
        const qint64 id = *journal.add(EntryState::queued, draft, body, body, card);
        journal.markPlaced(id, QString::number(id));
    }
    {
        // The rest copied in one transaction, to keep the set-up short.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(dir.filePath(QStringLiteral("bench.sqlite")));
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO orders (state, created_at, updated_at, placed_at, draft, body, fallback_body,"
                       " payment_method, paid, approved_amount, terminal_answer, number, printed)"
                       " SELECT state, created_at, updated_at, placed_at, draft, body, fallback_body, payment_method,"
                       " paid, approved_amount, terminal_answer, number, printed FROM orders, n")
                       .arg(state.range(0) - 1));
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    for (auto _ : state) {
        OrderJournal journal;
        journal.open(dir.path(), QStringLiteral("bench.sqlite"));
        benchmark::DoNotOptimize(journal.waitingCount());
    }
}
BENCHMARK(BM_OpenJournal)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt SQL loads its driver as a plugin, which needs the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
