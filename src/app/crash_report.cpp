#include "crash_report.h"
#include "crash_report_platform.h"

#include "logging.h"
#include "config/app_paths.h"
#include "logging/log_categories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QVariant>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {

// Everything the fault path needs is prepared here in advance, in ordinary code: the fault path
// itself only formats the time, opens one file and copies fixed buffers into it.
struct CrashState
{
    std::filesystem::path pendingFile;
    std::filesystem::path dumpFile;           // where the platform puts a memory dump, if it makes one
    std::array<char, 1024> pendingFileText{}; // the same path in UTF-8, for the line on stderr
    std::array<char, 1024> header{};          // program, version and system lines
    std::array<char, 4096> streamBuffer{};
    std::atomic<bool> writing{false};
    std::terminate_handler previousTerminate = nullptr;
    QString version;
    QString folder;
    bool followApplication = true;
    QString startStamp;
};

CrashState &state()
{
    static CrashState crash;
    return crash;
}

// "crash-x.pending" → "crash-x.dmp": the dump of a report waiting to be announced.
QString dumpFileFor(const QString &pendingFile)
{
    QString name = pendingFile;
    name.chop(qsizetype(std::strlen(CrashReport::pendingSuffix)));
    return name + QLatin1String(CrashReport::dumpSuffix);
}

template<std::size_t N>
void copyText(std::array<char, N> &target, const QByteArray &text)
{
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(text.size()), N - 1);
    std::memcpy(target.data(), text.constData(), size);
    target[size] = '\0';
}

// Recomputes the prepared texts; called at install and whenever the application's name changes
// (start-up names it after the brand, which is read after the handlers are installed).
void prepare()
{
    CrashState &crash = state();
    if (crash.followApplication)
        crash.folder = CrashReport::defaultFolder();
    const QString program = QCoreApplication::applicationName();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString file = QDir(crash.folder).filePath(QStringLiteral("crash-%1-%2%3")
                                                          .arg(crash.startStamp, pid,
                                                               QLatin1String(CrashReport::pendingSuffix)));
    crash.pendingFile = std::filesystem::path(file.toStdU16String());
    crash.dumpFile = std::filesystem::path(dumpFileFor(file).toStdU16String());
    copyText(crash.pendingFileText, QDir::toNativeSeparators(file).toUtf8());
    const QString header = QStringLiteral("The program stopped because of a fault.\n"
                                          "Program: %1\n"
                                          "Version: %2\n"
                                          "System: %3 (%4)\n")
                               .arg(program.isEmpty() ? QStringLiteral("unknown") : program,
                                    crash.version.isEmpty() ? QStringLiteral("unknown") : crash.version,
                                    QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
    copyText(crash.header, header.toUtf8());
}

// "2026-12-15 11:34:25 UTC", worked out without the C library's time functions, which may lock or
// allocate.
void formatUtcNow(std::array<char, 32> &out)
{
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss clock{now - day};
    const int fields[] = {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
                          static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
    const char separators[] = {'-', '-', ' ', ':', ':', ' '};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const int width = i == 0 ? 4 : 2;
        int value = fields[i];
        for (int digit = width - 1; digit >= 0; --digit) {
            out[at + static_cast<std::size_t>(digit)] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        at += static_cast<std::size_t>(width);
        out[at++] = separators[i];
    }
    std::memcpy(out.data() + at, "UTC", 4);
}

} // namespace

namespace CrashReport::detail {

bool writeReport(const char *cause)
{
    CrashState &crash = state();
    if (crash.writing.exchange(true))
        return false;

    std::ofstream out;
    out.rdbuf()->pubsetbuf(crash.streamBuffer.data(), static_cast<std::streamsize>(crash.streamBuffer.size()));
    out.open(crash.pendingFile, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        // The folder is made only when a first report needs it.
        std::error_code ignored;
        std::filesystem::create_directories(crash.pendingFile.parent_path(), ignored);
        out.clear();
        out.open(crash.pendingFile, std::ios::binary | std::ios::trunc);
    }
    if (!out.is_open()) {
        std::fputs("Could not write a crash report\n", stderr);
        return true;
    }
    std::array<char, 32> time{};
    formatUtcNow(time);
    out << crash.header.data() << "Time: " << time.data() << "\nCause: " << cause << "\n\nLast log lines:\n";
    Logging::writeRecentLines(out);
    out.close();
    std::fputs("Crash report written to ", stderr);
    std::fputs(crash.pendingFileText.data(), stderr);
    std::fputs("\n", stderr);
    return true;
}

const std::filesystem::path &dumpFile()
{
    return state().dumpFile;
}

} // namespace CrashReport::detail

namespace {

using CrashReport::detail::writeReport;

[[noreturn]] void onTerminate()
{
    static std::array<char, 512> cause{};
    static constexpr char prefix[] = "uncaught exception";
    std::memcpy(cause.data(), prefix, sizeof prefix);
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &error) {
            const std::size_t used = sizeof prefix - 1;
            std::memcpy(cause.data() + used, ": ", 2);
            const char *what = error.what();
            const std::size_t room = cause.size() - used - 3;
            const std::size_t size = std::min(std::strlen(what), room);
            std::memcpy(cause.data() + used + 2, what, size);
            cause[used + 2 + size] = '\0';
        } catch (...) {
        }
    }
    writeReport(cause.data());
    // The standard handler names the exception on stderr, then aborts.
    if (const std::terminate_handler previous = state().previousTerminate)
        previous();
    std::abort();
}

} // namespace

namespace CrashReport {

QString defaultFolder()
{
    return AppPaths::crashReportFolder();
}

void install(const QString &version, const QString &folder)
{
    Logging::install();
    CrashState &crash = state();
    crash.version = version;
    crash.followApplication = folder.isEmpty();
    crash.folder = folder;
    if (crash.startStamp.isEmpty())
        crash.startStamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    prepare();

    static bool handlersInstalled = false;
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    detail::installFaultHandlers();
    crash.previousTerminate = std::set_terminate(onTerminate);
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::applicationNameChanged, app, prepare);
        QObject::connect(app, &QCoreApplication::organizationNameChanged, app, prepare);
    }
}

QString folder()
{
    return state().folder;
}

QStringList takeNewReports(const QString &folder, int keep)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList announced;
    QFileInfoList pending = dir.entryInfoList({QStringLiteral("crash-*") + QLatin1String(pendingSuffix)}, QDir::Files);
    // Oldest first, so reports are announced in the order they happened.
    std::sort(pending.begin(), pending.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo &file : pending) {
        // Named after the time of the fault, in the machine's own time, for the person who looks.
        const QString stamp = file.lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString name = QStringLiteral("crash-%1.txt").arg(stamp);
        for (int n = 2; dir.exists(name); ++n)
            name = QStringLiteral("crash-%1-%2.txt").arg(stamp).arg(n);
        if (dir.rename(file.fileName(), name)) {
            announced.append(dir.filePath(name));
            // The memory dump written beside the report goes under the same name.
            const QString dump = dumpFileFor(file.fileName());
            if (dir.exists(dump))
                dir.rename(dump, QFileInfo(name).completeBaseName() + QLatin1String(dumpSuffix));
        }
    }

    // A program that keeps failing must not fill the disk: only the newest reports stay.
    const QFileInfoList reports = dir.entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + keep < reports.size(); ++i) {
        const QString path = reports[i].absoluteFilePath();
        QFile::remove(dir.filePath(reports[i].completeBaseName() + QLatin1String(dumpSuffix)));
        if (QFile::remove(path))
            announced.removeAll(dir.filePath(reports[i].fileName()));
    }
    return announced;
}

QStringList announce(QObject *window)
{
    const QStringList reports = takeNewReports(folder());
    for (const QString &report : reports)
        qCWarning(lcApp).noquote() << "The last run stopped because of a fault; its report is at"
                                   << QDir::toNativeSeparators(report);
    if (!reports.isEmpty() && window) {
        const QString message = QStringLiteral("The terminal stopped unexpectedly last time. Report saved in %1")
                                    .arg(QDir::toNativeSeparators(QFileInfo(reports.constLast()).absolutePath()));
        QMetaObject::invokeMethod(window, "showToast", Q_ARG(QVariant, message), Q_ARG(QVariant, true));
    }
    return reports;
}

} // namespace CrashReport
