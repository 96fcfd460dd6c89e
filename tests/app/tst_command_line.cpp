// The terminal started as a program, the way a shop or support starts it: what its command line
// does before and after the window opens.
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

struct Run
{
    bool finished = false; // ended on its own (else it was stopped)
    int exitCode = -1;
    QString output;  // standard output and error output together
    QString errors;  // the error output alone
    QString standard; // the standard output alone
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir _home;

    // Runs the terminal with `arguments` until it ends, or until its output holds `until`, then
    // stops it. Its data folder is the test's own, so no journal or log lands in the profile.
    Run run(const QStringList &arguments, const QString &until = QString(), std::chrono::milliseconds timeout =
                                                                                std::chrono::seconds(90))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(s("QT_QPA_PLATFORM"), s("offscreen"));
        environment.insert(s("QT_QUICK_BACKEND"), s("software"));
        // A Windows GUI program has no console: its messages on the error output, where this test
        // reads them.
        environment.insert(s("QT_FORCE_STDERR_LOGGING"), s("1"));
        environment.insert(s("XDG_DATA_HOME"), _home.filePath(s("data")));
        environment.insert(s("XDG_CONFIG_HOME"), _home.filePath(s("config")));
        QProcess terminal;
        terminal.setProcessEnvironment(environment);
        terminal.start(s(POS_PROGRAM), arguments);
        Run result;
        if (!terminal.waitForStarted())
            return result;
        QDeadlineTimer deadline(timeout);
        auto readAll = [&] {
            const QString out = QString::fromLocal8Bit(terminal.readAllStandardOutput());
            const QString err = QString::fromLocal8Bit(terminal.readAllStandardError());
            result.standard += out;
            result.errors += err;
            result.output += out + err;
        };
        while (terminal.state() == QProcess::Running && !deadline.hasExpired()
               && (until.isEmpty() || !result.output.contains(until))) {
            terminal.waitForReadyRead(200);
            readAll();
        }
        if (terminal.state() == QProcess::Running) {
            terminal.kill();
            terminal.waitForFinished();
        } else {
            result.finished = terminal.exitStatus() == QProcess::NormalExit;
            result.exitCode = terminal.exitCode();
        }
        readAll();
        return result;
    }

    QString settingsFile(const char *name, const QString &locale)
    {
        const QString path = _home.filePath(s("terminals/") + s(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(s("cfg.locale"), locale);
        settings.sync();
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_home.isValid());
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("--help") << s("--help")
                                << QStringList{s("--demo"), s("--settings <file>"), s("--lang <code>"),
                                               s("--graphics <api>"), s("--version")};
        QTest::addRow("-h") << s("-h") << QStringList{s("--demo"), s("--settings <file>")};
        QTest::addRow("--version") << s("--version") << QStringList{s(POS_PROJECT_VERSION)};
    }

    // Printed on the standard output; the program ends at once with success and opens no window.
    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, shown);
        const Run result = run({option}, QString(), std::chrono::seconds(60));
        QVERIFY2(result.finished, qPrintable(result.output));
        QCOMPARE(result.exitCode, 0);
        for (const QString &text : shown)
            QVERIFY2(result.standard.contains(text), qPrintable(text + s(" missing from:\n") + result.output));
        QVERIFY2(!result.output.contains(s("Sign-in screen shown")), qPrintable(result.output));
    }

    void unusableCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::addRow("unknown option") << QStringList{s("--bogus")} << s("Unknown option 'bogus'");
        QTest::addRow("unknown language") << QStringList{s("--lang"), s("de")} << s("Unknown language \"de\"");
        QTest::addRow("language without a code") << QStringList{s("--lang")} << s("Missing value after '--lang'");
        QTest::addRow("settings without a file") << QStringList{s("--settings")} << s("Missing value after '--settings'");
        QTest::addRow("settings naming a folder") << QStringList{s("--settings"), QDir::tempPath()} << s("is a folder");
        QTest::addRow("stray argument") << QStringList{s("--demo"), s("extra")} << s("Unexpected argument: extra");
    }

    // The reason and the help on the error output, exit status 2, no window.
    void unusableCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run result = run(arguments, QString(), std::chrono::seconds(60));
        QVERIFY2(result.finished, qPrintable(result.output));
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.errors.contains(reason), qPrintable(result.output));
        QVERIFY2(result.errors.contains(s("--settings <file>")), qPrintable(result.output));
        QVERIFY2(!result.output.contains(s("Sign-in screen shown")), qPrintable(result.output));
    }

    // The settings come from the file named, not from the usual one: its language is the one shown.
    void settingsFromTheFileNamed()
    {
        const QString file = settingsFile("till-2.ini", s("fa"));
        const Run result = run({s("--settings"), file}, s("Sign-in screen shown"));
        QVERIFY2(result.output.contains(s("Sign-in screen shown")), qPrintable(result.output));
        QVERIFY2(result.output.contains(s("Settings file: ") + QDir::toNativeSeparators(file)), qPrintable(result.output));
        QVERIFY2(result.output.contains(s("Screens in fa")), qPrintable(result.output));
        QVERIFY2(!result.output.contains(s("Screens in en")), qPrintable(result.output));
    }

    // Straight into the demo: the sign-in screen is never drawn.
    void demoSkipsTheSignIn()
    {
        const Run result = run({s("--demo"), s("--settings"), settingsFile("demo.ini", s("en"))}, s("Home shell shown"));
        QVERIFY2(result.output.contains(s("pos.state: Session started: demo")), qPrintable(result.output));
        QVERIFY2(result.output.contains(s("pos.ui: Home shell shown")), qPrintable(result.output));
        QVERIFY2(!result.output.contains(s("Sign-in screen shown")), qPrintable(result.output));
    }

    // --lang shows its language for the run and leaves the stored one alone.
    void languageForTheRunOnly()
    {
        const QString file = settingsFile("arabic-run.ini", s("fa"));
        const Run result = run({s("--settings"), file, s("--lang"), s("AR")}, s("Sign-in screen shown"));
        QVERIFY2(result.output.contains(s("Sign-in screen shown")), qPrintable(result.output));
        QVERIFY2(result.output.contains(s("Screens in ar")), qPrintable(result.output));
        QVERIFY2(!result.output.contains(s("Screens in fa")), qPrintable(result.output));
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(s("cfg.locale")).toString(), s("fa"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
