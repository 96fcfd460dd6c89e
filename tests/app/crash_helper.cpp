// Installs the crash handlers, logs a line, and fails as the first argument says:
//   crash_helper <report folder> segv|thread-segv|abort|exception|fatal
#include "app/crash_report.h"
#include "logging/log_categories.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// An address in the first page, never mapped, known only at run time (`zero` is 0 here), so the
// store really happens; not null, so an undefined-behaviour check does not stop it first.
void storeNowhere(int zero)
{
    int *nowhere = reinterpret_cast<int *>(static_cast<std::uintptr_t>(zero + 16));
    *nowhere = 42;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    CrashReport::install(QStringLiteral("9.8.7 (test)"), QString::fromLocal8Bit(argv[1]));
    const QByteArray mode(argv[2]);
    qCInfo(lcApp) << "About to fail by" << mode;
    if (mode == "segv") {
        storeNowhere(argc - 3);
    } else if (mode == "thread-segv") {
        // The fault comes on a worker while the main thread is busy with work of its own, as when a
        // background read fails while the screens are being built.
        std::atomic<bool> mainBusy{false};
        std::thread worker([&mainBusy, zero = argc - 3] {
            while (!mainBusy.load())
                std::this_thread::yield();
            storeNowhere(zero);
        });
        std::atomic<std::uint64_t> spins{0};
        mainBusy.store(true);
        // Never ends by itself: the fault on the worker ends the process.
        while (spins.load() != UINT64_MAX)
            spins.fetch_add(1, std::memory_order_relaxed);
        worker.join();
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "exception") {
        throw std::runtime_error("the till drawer jammed");
    } else if (mode == "fatal") {
        qFatal("Settings store vanished");
    }
    return 3;
}
