#include "logging.h"

#include "config/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Fixed storage, filled round-robin: nothing here allocates once the program runs, so the crash
// handler can read it whatever state the heap is in.
struct RecentLines
{
    std::array<std::array<char, Logging::recentLineBytes + 1>, Logging::recentLineCount> lines{};
    std::array<std::size_t, Logging::recentLineCount> lengths{};
    std::atomic<std::size_t> written{0}; // lines added so far; the next goes to written % count
    std::mutex mutex;                    // writers only
};

RecentLines &recent()
{
    static RecentLines storage;
    return storage;
}

QtMessageHandler previousHandler = nullptr;

struct FileOutput
{
    std::mutex mutex;
    std::unique_ptr<LogFile> file;
};

FileOutput &fileOutput()
{
    static FileOutput output;
    return output;
}

void writeToFile(const QByteArray &line)
{
    // A message the file itself causes (a warning from the file layer) must not come back here and
    // wait for the lock this thread holds.
    thread_local bool writing = false;
    if (writing)
        return;
    writing = true;
    FileOutput &output = fileOutput();
    {
        const std::lock_guard lock(output.mutex);
        if (output.file)
            output.file->write(line);
    }
    writing = false;
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::size_t utf8Prefix(const QByteArray &text, std::size_t limit)
{
    std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(text.size()), limit);
    if (size < static_cast<std::size_t>(text.size())) {
        while (size > 0 && (static_cast<unsigned char>(text[static_cast<qsizetype>(size)]) & 0xC0) == 0x80)
            --size;
    }
    return size;
}

void keep(const QString &line)
{
    // One message may span lines; the report and the file keep it on one.
    QByteArray utf8 = line.toUtf8();
    utf8.replace('\n', ' ');
    writeToFile(utf8);
    const std::size_t size = utf8Prefix(utf8, Logging::recentLineBytes);

    RecentLines &store = recent();
    const std::lock_guard lock(store.mutex);
    const std::size_t slot = store.written.load(std::memory_order_relaxed) % Logging::recentLineCount;
    std::memcpy(store.lines[slot].data(), utf8.constData(), size);
    store.lines[slot][size] = '\0';
    store.lengths[slot] = size;
    store.written.store(store.written.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    keep(Logging::formatLine(type, context.category, message));
    if (previousHandler)
        previousHandler(type, context, message);
}

template<typename Visit>
void forEachRecent(Visit visit)
{
    RecentLines &store = recent();
    const std::size_t written = store.written.load(std::memory_order_acquire);
    const std::size_t count = std::min(written, Logging::recentLineCount);
    for (std::size_t i = written - count; i < written; ++i) {
        const std::size_t slot = i % Logging::recentLineCount;
        visit(store.lines[slot].data(), std::min(store.lengths[slot], Logging::recentLineBytes));
    }
}

} // namespace

namespace Logging {

void install()
{
    static std::once_flag once;
    std::call_once(once, [] { previousHandler = qInstallMessageHandler(handleMessage); });
}

QString defaultFolder()
{
    return AppPaths::logFolder();
}

QString writeToFile(const QString &folder, const QString &baseName, LogFile::Limits limits)
{
    auto file = std::make_unique<LogFile>(folder, baseName, limits);
    for (const QString &line : recentLines())
        file->write(line.toUtf8());
    const QString path = file->path();
    FileOutput &output = fileOutput();
    const std::lock_guard lock(output.mutex);
    output.file = std::move(file);
    return path;
}

void stopWritingToFile()
{
    FileOutput &output = fileOutput();
    const std::lock_guard lock(output.mutex);
    output.file.reset();
}

QString filePath()
{
    FileOutput &output = fileOutput();
    const std::lock_guard lock(output.mutex);
    return output.file ? output.file->path() : QString();
}

QStringList lastLines(int count)
{
    {
        // Under the lock: a line written meanwhile could otherwise set the file aside mid-read.
        FileOutput &output = fileOutput();
        const std::lock_guard lock(output.mutex);
        if (output.file)
            return output.file->lastLines(count);
    }
    const QStringList recent = recentLines();
    return recent.size() > count ? recent.mid(recent.size() - count) : recent;
}

QString formatLine(QtMsgType type, const char *category, const QString &message)
{
    char severity = 'D';
    switch (type) {
    case QtDebugMsg: severity = 'D'; break;
    case QtInfoMsg: severity = 'I'; break;
    case QtWarningMsg: severity = 'W'; break;
    case QtCriticalMsg: severity = 'E'; break;
    case QtFatalMsg: severity = 'F'; break;
    }
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString area = category && *category ? QString::fromUtf8(category) : QStringLiteral("default");
    return QStringLiteral("%1 %2 %3: %4").arg(time, QString(QChar::fromLatin1(severity)), area, message);
}

QStringList recentLines()
{
    QStringList lines;
    const std::lock_guard lock(recent().mutex);
    forEachRecent([&lines](const char *text, std::size_t size) {
        lines.append(QString::fromUtf8(text, static_cast<qsizetype>(size)));
    });
    return lines;
}

void writeRecentLines(std::ostream &out)
{
    forEachRecent([&out](const char *text, std::size_t size) {
        out.write(text, static_cast<std::streamsize>(size));
        out.put('\n');
    });
}

} // namespace Logging
