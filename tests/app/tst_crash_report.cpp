#include "app/crash_report.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString &path, const QByteArray &content, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Stands in for the window: records what it was asked to show.
class ToastReceiver : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void showToast(const QVariant &message, const QVariant &error)
    {
        messages.append(message.toString());
        errors.append(error.toBool());
    }
    QStringList messages;
    QList<bool> errors;
};

} // namespace

class TestCrashReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void faultWritesReport_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("lastLine");
#ifdef Q_OS_WIN
        // Faults arrive as structured exceptions; a fatal Qt error raises no signal there.
        const QString invalidAccess = QStringLiteral("invalid memory access (EXCEPTION_ACCESS_VIOLATION)");
        const QString fatal = QStringLiteral("fatal error: Settings store vanished");
#else
        const QString invalidAccess = QStringLiteral("invalid memory access (SIGSEGV)");
        const QString fatal = QStringLiteral("abort (SIGABRT)");
#endif
        QTest::addRow("invalid memory access") << "segv" << invalidAccess << "About to fail";
        QTest::addRow("invalid memory access on a second thread")
            << "thread-segv" << invalidAccess << "About to fail";
        QTest::addRow("abort") << "abort" << "abort (SIGABRT)" << "About to fail";
        QTest::addRow("uncaught exception") << "exception" << "uncaught exception: the till drawer jammed"
                                            << "About to fail";
        QTest::addRow("fatal Qt error") << "fatal" << fatal << "Settings store vanished";
    }

    // Whatever the fault, one report lands in the folder with what support needs, and the system
    // still sees a crash.
    void faultWritesReport()
    {
        QFETCH(QString, mode);
        QFETCH(QString, cause);
        QFETCH(QString, lastLine);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("reports/crash-reports"));

        QProcess helper;
        helper.setWorkingDirectory(dir.path()); // any core file lands in the temporary folder
        // Under AddressSanitizer the fault must reach the program's own handler, not the sanitizer's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan.isEmpty() ? QStringLiteral("handle_segv=0") : asan + QStringLiteral(":handle_segv=0"));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(POS_CRASH_HELPER), {folder, mode});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        const QStringList pending = QDir(folder).entryList({QStringLiteral("*.pending")}, QDir::Files);
        QCOMPARE(pending.size(), 1);
        const QString report = readAll(QDir(folder).filePath(pending.first()));
        QVERIFY2(report.contains(QStringLiteral("\nVersion: 9.8.7 (test)\n")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("\nCause: ") + cause + QLatin1Char('\n')), qPrintable(report));
        // The time of the fault, in UTC, this year.
        QVERIFY2(report.contains(QStringLiteral("\nTime: %1-").arg(QDate::currentDate().year())), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral(" UTC\n")));
        const qsizetype logStart = report.indexOf(QStringLiteral("\nLast log lines:\n"));
        QVERIFY(logStart > 0);
        QVERIFY2(report.indexOf(lastLine, logStart) > logStart, qPrintable(report));
        // The stderr line tells where the report went.
        QVERIFY(QString::fromLocal8Bit(helper.readAllStandardError()).contains(QStringLiteral("Crash report written to")));

        // The next start hears of it once, under its final name.
        const QStringList announced = CrashReport::takeNewReports(folder);
        QCOMPARE(announced.size(), 1);
        QVERIFY(announced.first().endsWith(QStringLiteral(".txt")));
        QCOMPARE(readAll(announced.first()), report);
        QVERIFY(QDir(folder).entryList({QStringLiteral("*.pending")}, QDir::Files).isEmpty());
#ifdef Q_OS_WIN
        // A memory dump for the debugger lies beside the report, under the same name ("MDMP" opens
        // every minidump).
        QFile dump(announced.first().chopped(4) + QLatin1String(CrashReport::dumpSuffix));
        QVERIFY2(dump.open(QIODevice::ReadOnly), qPrintable(dump.fileName()));
        QVERIFY2(dump.size() > 4, qPrintable(QString::number(dump.size())));
        QCOMPARE(dump.read(4), QByteArray("MDMP"));
#endif
        QVERIFY(CrashReport::takeNewReports(folder).isEmpty());
    }

    // A normal end leaves nothing behind.
    void cleanExitWritesNothing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("crash-reports"));
        QProcess helper;
        helper.setWorkingDirectory(dir.path());
        helper.start(QStringLiteral(POS_CRASH_HELPER), {folder, QStringLiteral("none")});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 3);
        QVERIFY(!QDir(folder).exists());
        QVERIFY(CrashReport::takeNewReports(folder).isEmpty());
    }

    // A program that keeps failing fills no disk: only the newest reports stay, and only those are
    // announced.
    void keepsOnlyNewestReports()
    {
        QTemporaryDir dir;
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        // Two reports announced on earlier starts, then three new ones.
        writeFile(dir.filePath(QStringLiteral("crash-20200101-000000.txt")), "old 1", base);
        writeFile(dir.filePath(QStringLiteral("crash-20200101-000001.txt")), "old 2", base.addSecs(1));
        for (int i = 0; i < 3; ++i)
            writeFile(dir.filePath(QStringLiteral("crash-new-%1.pending").arg(i)), "new " + QByteArray::number(i),
                      base.addSecs(60 * (i + 1)));

        // Memory dumps go with their reports: one dropped with the oldest, one renamed with the newest.
        writeFile(dir.filePath(QStringLiteral("crash-20200101-000000.dmp")), "old dump", base);
        writeFile(dir.filePath(QStringLiteral("crash-new-2.dmp")), "new dump", base.addSecs(180));

        const QStringList announced = CrashReport::takeNewReports(dir.path(), 3);
        QCOMPARE(announced.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(readAll(announced.at(i)), QStringLiteral("new %1").arg(i));
        const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        QCOMPARE(left.size(), 3);
        for (const QString &name : left)
            QVERIFY2(readAll(dir.filePath(name)).startsWith(QStringLiteral("new")), qPrintable(name));
        const QStringList dumps = QDir(dir.path()).entryList({QStringLiteral("*.dmp")}, QDir::Files);
        QCOMPARE(dumps, QStringList{QFileInfo(announced.at(2)).completeBaseName() + QStringLiteral(".dmp")});
        QCOMPARE(readAll(dir.filePath(dumps.first())), QStringLiteral("new dump"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    }

    // Two faults within the same second keep both reports.
    void sameSecondKeepsBoth()
    {
        QTemporaryDir dir;
        const QDateTime when = QDateTime::currentDateTime().addSecs(-30);
        writeFile(dir.filePath(QStringLiteral("crash-a.pending")), "first", when);
        writeFile(dir.filePath(QStringLiteral("crash-b.pending")), "second", when);
        const QStringList announced = CrashReport::takeNewReports(dir.path());
        QCOMPARE(announced.size(), 2);
        QStringList contents{readAll(announced.at(0)), readAll(announced.at(1))};
        contents.sort();
        QCOMPARE(contents, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    // The start after a fault tells the operator where the report is.
    void announceShowsWhereReportIs()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("crash-reports"));
        QVERIFY(QDir().mkpath(folder));
        writeFile(QDir(folder).filePath(QStringLiteral("crash-x.pending")), "report",
                  QDateTime::currentDateTime().addSecs(-5));
        CrashReport::install(QStringLiteral("1.0"), folder);
        QCOMPARE(CrashReport::folder(), folder);

        ToastReceiver window;
        const QStringList reports = CrashReport::announce(&window);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(window.messages.size(), 1);
        QVERIFY2(window.messages.first().contains(QDir::toNativeSeparators(folder)), qPrintable(window.messages.first()));
        QCOMPARE(window.errors, QList<bool>{true});

        // Nothing new, nothing said.
        QVERIFY(CrashReport::announce(&window).isEmpty());
        QCOMPARE(window.messages.size(), 1);
    }
};

QTEST_MAIN(TestCrashReport)
#include "tst_crash_report.moc"
