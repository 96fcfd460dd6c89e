// A signed-in terminal refreshing against a back office whose menu has 20,000 products: how long
// the GUI thread goes without turning its event loop while the answer is read (a timer on the GUI
// thread records its largest gap), and how much resident memory the loaded catalogue takes against
// the size of the answer.

#include "data/haldor_repository.h"
#include "large_catalogue.h"
#include "state/app_state.h"
#include "support/fake_back_office.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace testsupport;

namespace {

// Resident memory of this process in bytes; 0 where the system does not say.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// Heap in use in bytes (blocks mapped on their own included); -1 where the C library does not say.
// Unlike resident memory it is not hidden by pages the allocator kept from the answer's own bytes
// and hands out again for the records.
qint64 heapInUseBytes()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// The back office on its own thread, so that sending 100 MB costs the terminal's GUI thread
// nothing and the gaps measured are the terminal's own.
class ServerThread
{
public:
    ServerThread()
    {
        _thread.start();
        _anchor.moveToThread(&_thread);
        QMetaObject::invokeMethod(
            &_anchor,
            [this] {
                _server = new FakeBackOffice;
                _server->on("POST", QStringLiteral("api/services/app/Account/IsTenantAvailable"),
                            FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
                _server->on("POST", QStringLiteral("api/TokenAuth/Authenticate"),
                            FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}}));
                _server->on("GET", QStringLiteral("api/services/app/Session/GetCurrentLoginInformations"),
                            FakeReply::envelope({{"user", {{"name", "Sam"}}}, {"tenant", {{"name", "Grill"}}}}));
                _server->on("GET", QStringLiteral("api/services/app/Olvento/GetCatalog"),
                            FakeReply::raw(200, QByteArray::fromStdString(contractCatalogueAnswer()),
                                           "application/json; charset=utf-8"));
                _server->on("GET", QStringLiteral("api/services/app/Olvento/GetOrders"),
                            FakeReply::envelope({{"items", Json::array()}}));
                _server->on("GET", QStringLiteral("api/services/app/Olvento/GetFloorPlan"),
                            FakeReply::envelope({{"tables", Json::array()}}));
                _url = _server->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }

    ~ServerThread()
    {
        QMetaObject::invokeMethod(&_anchor, [this] { delete _server; }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }

    QString url() const { return _url; }

private:
    QThread _thread;
    QObject _anchor;
    FakeBackOffice *_server = nullptr;
    QString _url;
};

struct Terminal
{
    QTemporaryDir dir;
    ServerThread server;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;

    Terminal()
    {
        Brand brand;
        brand.id = QStringLiteral("olvento");
        brand.displayName = QStringLiteral("Olvento POS");
        brand.defaultApiBaseUrl = QStringLiteral("https://backoffice.invalid");
        config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
        config->setApiBaseUrl(server.url());
        config->setAgentUrl(QString());
        state = std::make_unique<AppState>(*config);
    }
};

// The largest gap between two turns of the GUI thread's event loop while `work` runs.
template<typename Work>
qint64 longestGapMs(Work work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    work();
    longest = std::max(longest, clock.elapsed() - last);
    return longest;
}

void BM_RefreshWith20000Products(benchmark::State &state)
{
    Terminal terminal;
    if (!await(terminal.state->signIn(QStringLiteral("grill"), QStringLiteral("sam"), QStringLiteral("pw"))).ok() ||
        terminal.state->catalog().products.size() != 20000) {
        state.SkipWithError("the terminal did not load the catalogue");
        return;
    }
    qint64 worst = 0;
    for (auto _ : state) {
        const qint64 gap = longestGapMs([&] { await(terminal.state->refreshAll()); });
        worst = std::max(worst, gap);
        if (terminal.state->hasError())
            state.SkipWithError(qPrintable(terminal.state->errorText()));
    }
    state.counters["longest_gui_gap_ms"] = double(worst);
    state.counters["answer_MB"] = double(contractCatalogueAnswer().size()) / 1e6;
}
BENCHMARK(BM_RefreshWith20000Products)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Resident memory the mapped catalogue holds once the answer's bytes and the reading are gone.
void BM_CatalogueResidentMemory(benchmark::State &state)
{
    const std::string &text = contractCatalogueAnswer();
    ReadGate gate;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        const qint64 heapBefore = heapInUseBytes();
        Catalog catalog;
        {
            const ApiAnswer answer{200, "application/json; charset=utf-8", receivedBody(text)};
            catalog = HaldorRepository::readContractCatalogue(answer, gate.next());
        }
        const qint64 after = residentBytes();
        state.counters["catalogue_resident_MB"] = double(after - before) / 1e6;
        state.counters["catalogue_heap_MB"] = heapBefore < 0 ? -1.0 : double(heapInUseBytes() - heapBefore) / 1e6;
        state.counters["products"] = double(catalog.products.size());
    }
    state.counters["answer_MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_CatalogueResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    contractCatalogueAnswer(); // built once, before anything is measured
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
