// Soak run: many demo orders through the real application state, each printed to a local agent,
// with the basket edited in between. Reports how resident memory and the number of live QObjects
// develop after a warm-up. Not a test: it prints figures and asserts nothing.
//
//   soak_orders [--orders N] [--minutes M] [--warmup N] [--every N] [--session N]
//
// With --minutes the loop runs for that long instead of a number of orders. The demo keeps every
// order placed, as a store's back office does, so memory grows with them; --session N signs out and
// starts a new demo session every N orders, which tells that growth apart from a leak.

#include "state/app_state.h"
#include "support/fake_agent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Qt's hook table (the one debugging tools use) tells of every QObject made and destroyed.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

enum HookIndex
{
    addQObjectHook = 3,
    removeQObjectHook = 4,
};

std::atomic<qint64> liveObjects{0};

void countAdded(QObject *)
{
    ++liveObjects;
}

void countRemoved(QObject *)
{
    --liveObjects;
}

// Resident memory in kB; -1 where the platform does not say (read from /proc on Linux).
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Heap in use in kB (large blocks the allocator maps on their own included), which unlike resident
// memory leaves out pages the allocator holds on to; -1 where the C library does not say (only
// glibc's mallinfo2 is asked).
qint64 heapInUseKb()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

QString megabytes(qint64 kb)
{
    return kb < 0 ? QStringLiteral("-") : QString::number(double(kb) / 1024.0, 'f', 1);
}

// Runs the event loop until the condition holds or the time is up. A heartbeat timer started in
// main wakes the loop now and then, so the time limit holds even when nothing else happens.
bool spinUntil(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Drives a task to its end on the event loop; gives its failure text, if any.
template<typename T>
std::optional<QString> finish(QCoro::Task<T> task)
{
    bool done = false;
    std::optional<QString> failure;
    auto wrapper = [](QCoro::Task<T> inner, bool *finished, std::optional<QString> *error) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
        }
        *finished = true;
    };
    auto running = wrapper(std::move(task), &done, &failure);
    spinUntil([&] { return done; }, 60000);
    return done ? failure : std::optional<QString>(QStringLiteral("did not finish within a minute"));
}

// Deletes what was handed to deleteLater, so only objects that are really alive are counted.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The basket edits an operator makes between orders: items with sizes and add-ons, quantities up
// and down, a line taken out, service, table, customer, adjustments and a note.
void editBasket(AppState &state, QRandomGenerator &random)
{
    Cart &cart = state.cart();
    const QList<Product> &products = state.catalog().products;
    const int items = 2 + int(random.bounded(3));
    for (int i = 0; i < items; ++i) {
        ItemSelection selection(products.at(int(random.bounded(int(products.size())))));
        if (!selection.product.sizes.isEmpty())
            selection.sizeId = selection.product.sizes.at(int(random.bounded(int(selection.product.sizes.size())))).id;
        for (const AddonGroup &group : selection.product.groups) {
            if (group.addons.isEmpty())
                continue;
            const Addon &addon = group.addons.at(int(random.bounded(int(group.addons.size()))));
            (void)cart.engine().toggle(selection, group, addon);
        }
        if (random.bounded(4) == 0)
            selection.note = QStringLiteral("no onions");
        cart.add(std::move(selection));
    }
    cart.changeQty(0, 1);
    if (cart.lineCount() > 2 && random.bounded(2) == 0)
        cart.remove(cart.lineCount() - 1);
    if (cart.lineCount() > 1)
        cart.changeQty(1, -1);

    const auto service = ServiceType(int(random.bounded(4)));
    cart.setService(service);
    if (service == ServiceType::dineIn && !state.tables().isEmpty())
        cart.setTable(state.tables().at(int(random.bounded(int(state.tables().size())))).name);
    cart.setCustomer(QStringLiteral("Ada Lovelace"), QStringLiteral("07700 900123"),
                     service == ServiceType::delivery ? QStringLiteral("1 Harbour Road") : QString());
    cart.setAdjustments(double(random.bounded(3)) * 5.0, random.bounded(2) ? 1.5 : 0.0,
                        QStringLiteral("order %1").arg(random.bounded(1000)), random.bounded(2) ? 2.0 : 0.0);
}

int argument(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    qtHookData[addQObjectHook] = reinterpret_cast<quintptr>(&countAdded);
    qtHookData[removeQObjectHook] = reinterpret_cast<quintptr>(&countRemoved);

    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int orders = argument(arguments, QStringLiteral("--orders"), 2000);
    const int minutes = argument(arguments, QStringLiteral("--minutes"), 0);
    const int warmup = argument(arguments, QStringLiteral("--warmup"), 200);
    const int every = argument(arguments, QStringLiteral("--every"), 200);
    const int session = argument(arguments, QStringLiteral("--session"), 0);

    QTimer heartbeat;
    heartbeat.start(5);

    QTemporaryDir dir;
    testsupport::FakeAgent agent;
    if (!agent.listen()) {
        std::fprintf(stderr, "soak: the local agent cannot listen\n");
        return 1;
    }
    Brand brand;
    brand.id = QStringLiteral("olvento");
    brand.displayName = QStringLiteral("Olvento POS");
    std::unique_ptr<AppConfig> config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
    config->setAgentUrl(agent.url());
    AppState state(*config);
    state.setJournalFolder(dir.filePath(QStringLiteral("journal")));
    if (const auto failure = finish(state.startDemo())) {
        std::fprintf(stderr, "soak: the demo did not start: %s\n", qPrintable(*failure));
        return 1;
    }
    // The session opened the agent link.
    if (!spinUntil([&] { return state.agent().state() == AgentState::connected; }, 10000)) {
        std::fprintf(stderr, "soak: the agent link did not come up\n");
        return 1;
    }

    std::printf("%8s %10s %10s %12s %14s %10s\n", "orders", "RSS (MB)", "heap (MB)", "QObjects", "stored orders",
                "seconds");
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = qint64(minutes) * 60 * 1000;
    QRandomGenerator random(1729);
    qint64 baseRss = -1;
    qint64 baseHeap = -1;
    qint64 baseObjects = 0;
    qint64 lowObjects = 0;
    qint64 highObjects = 0;
    int printed = 0;
    int placed = 0;
    int failures = 0;

    auto report = [&] {
        settle();
        const qint64 rss = residentKb();
        const qint64 heap = heapInUseKb();
        const qint64 objects = liveObjects.load();
        std::printf("%8d %10s %10s %12lld %14lld %10.1f\n", placed, qPrintable(megabytes(rss)),
                    qPrintable(megabytes(heap)), static_cast<long long>(objects),
                    static_cast<long long>(state.orders().size()), clock.elapsed() / 1000.0);
        std::fflush(stdout);
        if (placed == warmup) {
            baseRss = rss;
            baseHeap = heap;
            baseObjects = lowObjects = highObjects = objects;
        } else if (placed > warmup) {
            lowObjects = std::min(lowObjects, objects);
            highObjects = std::max(highObjects, objects);
        }
    };
    report();

    while (deadline > 0 ? clock.elapsed() < deadline : placed < orders) {
        editBasket(state, random);
        const bool paid = placed % 3 != 2;
        const int jobs = paid ? 2 : 1;
        if (const auto failure = finish(state.placeOrder(paid, paid ? QStringLiteral("Card") : QStringLiteral("Unpaid")))) {
            ++failures;
            std::fprintf(stderr, "soak: order %d failed: %s\n", placed + 1, qPrintable(*failure));
            state.cart().clear();
            continue;
        }
        ++placed;
        if (spinUntil([&] { return agent.receivedActions().count(QStringLiteral("print")) >= jobs; }, 10000))
            printed += jobs;
        agent.clearReceived();
        if (session > 0 && placed % session == 0) {
            (void)finish(state.signOut());
            if (const auto failure = finish(state.startDemo())) {
                std::fprintf(stderr, "soak: the demo did not start again: %s\n", qPrintable(*failure));
                return 1;
            }
        } else if (placed % 100 == 0) {
            (void)finish(state.refreshAll());
        }
        if (placed == warmup || placed % every == 0)
            report();
    }
    if (placed % every != 0)
        report();

    std::printf("\nsoak: %d orders placed, %d print jobs received, %d failures, %.1f s\n", placed, printed, failures,
                clock.elapsed() / 1000.0);
    if (baseRss >= 0)
        std::printf("soak: after a warm-up of %d orders, resident memory grew by %.2f MB; live QObjects %lld at the "
                    "warm-up, between %lld and %lld afterwards\n",
                    warmup, (residentKb() - baseRss) / 1024.0, static_cast<long long>(baseObjects),
                    static_cast<long long>(lowObjects), static_cast<long long>(highObjects));
    if (baseHeap >= 0)
        std::printf("soak: heap in use grew by %.2f MB after the warm-up\n", (heapInUseKb() - baseHeap) / 1024.0);
    return failures == 0 ? 0 : 1;
}
