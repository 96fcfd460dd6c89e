#include "app/diagnostics.h"
#include "app/logging.h"
#include "logging/log_categories.h"

#include <QDir>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestDiagnostics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secretKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        QTest::addRow("password") << s("cfg.password") << true;
        QTest::addRow("camel-case password") << s("cfg.userPassword") << true;
        QTest::addRow("token") << s("session/accessToken") << true;
        QTest::addRow("api key") << s("agent.apiKey") << true;
        QTest::addRow("client secret") << s("cfg.clientSecret") << true;
        QTest::addRow("pin as a word") << s("card.pin") << true;
        QTest::addRow("camel-case pin") << s("cfg.managerPin") << true;
        QTest::addRow("server address") << s("cfg.apiBaseUrl") << false;
        QTest::addRow("organisation") << s("cfg.tenancyName") << false;
        QTest::addRow("language") << s("cfg.locale") << false;
        QTest::addRow("pin inside a word") << s("cfg.shippingNote") << false;
    }

    void secretKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(Diagnostics::isSecret(key), secret);
    }

    // Read from the file itself: secrets and the credentials of an address never show, the rest is
    // there as stored, in key order.
    void settingsWithoutSecrets()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(s("settings.ini"));
        {
            QSettings file(path, QSettings::IniFormat);
            file.setValue(s("cfg.tenancyName"), s("harbour"));
            file.setValue(s("cfg.apiBaseUrl"), s("https://till:Hunter2@backoffice.example.com"));
            file.setValue(s("cfg.password"), s("Hunter2"));
            file.setValue(s("window/geometry"), QRect(1, 2, 3, 4));
        }
        const auto settings = Diagnostics::readSettings(path);
        const QList<QPair<QString, QString>> expected{
            {s("cfg.apiBaseUrl"), s("https://backoffice.example.com")},
            {s("cfg.password"), s("(not shown)")},
            {s("cfg.tenancyName"), s("harbour")},
            {s("window/geometry"), s("(QRect)")},
        };
        QCOMPARE(settings, expected);
        QVERIFY(Diagnostics::readSettings(dir.filePath(s("missing.ini"))).isEmpty());
    }

    // Every fact in its place, the log lines last and oldest first.
    void text()
    {
        Diagnostics::Facts facts;
        facts.version = s("1.2.3");
        facts.revision = s("abc1234567");
        facts.platform = s("Windows 11, winnt 10.0, x86_64, Qt 6.4.2");
        facts.settingsFile = s("/cfg/settings.ini");
        facts.settings = {{s("cfg.locale"), s("fa")}};
        facts.logFolder = s("/data/logs");
        facts.journalFolder = s("/data/journal");
        facts.logLines = {s("first"), s("second")};
        const QString text = Diagnostics::text(facts);
        for (const QString &line :
             {s("Version: 1.2.3"), s("Revision: abc1234567"), s("Platform: Windows 11, winnt 10.0, x86_64, Qt 6.4.2"),
              QDir::toNativeSeparators(s("Settings file: /cfg/settings.ini")),
              QDir::toNativeSeparators(s("Log folder: /data/logs")), s("  cfg.locale = fa"),
              s("Last 2 log lines:\nfirst\nsecond\n")})
            QVERIFY2(text.contains(line), qPrintable(line + s(" missing from:\n") + text));
        QVERIFY(text.endsWith(s("second\n")));

        facts.revision.clear();
        facts.settings.clear();
        const QString bare = Diagnostics::text(facts);
        QVERIFY(bare.contains(s("Revision: unknown")));
        QVERIFY(bare.contains(s("Settings:\n  (none stored)")));
    }

    // The last 200 lines of the log as written, from the file and the one set aside before it.
    void collectsTheLastLogLines()
    {
        QTemporaryDir dir;
        Logging::install();
        Logging::writeToFile(dir.filePath(s("logs")), s("till"), {4000, 5});
        for (int i = 0; i < 260; ++i)
            qCInfo(lcApp, "line %03d", i);
        const Diagnostics::Facts facts = Diagnostics::collect(dir.filePath(s("settings.ini")));
        Logging::stopWritingToFile();
        QVERIFY(QFile::exists(dir.filePath(s("logs/till.1.log"))));
        QCOMPARE(facts.logLines.size(), Diagnostics::logLineCount);
        QVERIFY2(facts.logLines.constLast().endsWith(s("pos.app: line 259")), qPrintable(facts.logLines.constLast()));
        QVERIFY2(facts.logLines.constFirst().endsWith(s("pos.app: line 060")), qPrintable(facts.logLines.constFirst()));
        QCOMPARE(QDir(facts.logFolder), QDir(dir.filePath(s("logs"))));
        QVERIFY(facts.version == s(POS_VERSION));
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
