// Installs the crash handlers, logs a line, and fails as the first argument says:
//   crash_helper <report folder> segv|abort|exception|fatal
#include "app/crash_report.h"
#include "logging/log_categories.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    CrashReport::install(QStringLiteral("9.8.7 (test)"), QString::fromLocal8Bit(argv[1]));
    const QByteArray mode(argv[2]);
    qCInfo(lcApp) << "About to fail by" << mode;
    if (mode == "segv") {
        // An address in the first page, never mapped, known only at run time (argc is 3 here), so
        // the store really happens; not null, so an undefined-behaviour check does not stop it first.
        int *nowhere = reinterpret_cast<int *>(static_cast<std::uintptr_t>(argc - 3 + 16));
        *nowhere = 42;
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "exception") {
        throw std::runtime_error("the till drawer jammed");
    } else if (mode == "fatal") {
        qFatal("Settings store vanished");
    }
    return 3;
}
