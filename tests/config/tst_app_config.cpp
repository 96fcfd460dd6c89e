/*
 * Checks the stored settings of AppConfig and the two free functions that tidy addresses. The
 * address functions run through tables of input and expected text; the settings are driven through
 * their setters, and several cases then open a second AppConfig on the same path to prove that the
 * value reached the file. A fresh file and a fresh object are set up before each case and each
 * data row, so no value carries over. The last two cases put the store where it cannot be written
 * or read and expect SettingsError.
 */
#include "config/app_config.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The address ends in a slash while the tests expect it back without one, so the brand's own
// default has to go through tidying as well.
Brand testBrand()
{
    Brand brand;
    brand.id = QStringLiteral("olvento");
    brand.defaultApiBaseUrl = QStringLiteral("https://api.olvento.example/");
    brand.defaultTenancyName = QStringLiteral("olvento-demo");
    return brand;
}

} // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<AppConfig> _config;

    QString path() const { return _dir.filePath(QStringLiteral("settings.ini")); }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each data row too. The file has to go before open runs, or the
        // values of the previous row would be loaded as stored settings.
        QFile::remove(path());
        _config = AppConfig::open(testBrand(), path());
    }

    void normalizeBaseUrl_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty") << "" << "";
        QTest::addRow("blanks only") << "   " << "";
        QTest::addRow("bare host with slash and blanks") << "  pos.example.com/ " << "https://pos.example.com";
        QTest::addRow("http kept") << "http://pos.example.com" << "http://pos.example.com";
        QTest::addRow("run of trailing slashes") << "https://pos.example.com///" << "https://pos.example.com";
        QTest::addRow("path kept") << "pos.example.com/api/" << "https://pos.example.com/api";
        QTest::addRow("scheme anywhere counts") << "x?next=a://b" << "x?next=a://b";
        QTest::addRow("port kept") << "10.0.0.5:44311" << "https://10.0.0.5:44311";
    }

    void normalizeBaseUrl()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::normalizeBaseUrl(input), expected);
    }

    void normalizeAgentUrl_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty") << "  " << "";
        QTest::addRow("bare localhost") << "localhost" << "ws://127.0.0.1:5000";
        QTest::addRow("localhost with port") << "localhost:6000" << "ws://127.0.0.1:6000";
        QTest::addRow("bare ip") << "192.168.1.20" << "ws://192.168.1.20:5000";
        // Only host and port survive: path, query and fragment are cut off, and the scheme becomes
        // ws.
        QTest::addRow("http with port and path") << "http://10.0.0.7:8080/agent?x=1#f" << "ws://10.0.0.7:8080";
        QTest::addRow("https without port") << "https://agent.shop" << "ws://agent.shop:5000";
        QTest::addRow("secure websocket") << "wss://agent.shop" << "ws://agent.shop:5000";
        QTest::addRow("secure websocket with port") << "wss://agent.shop:7443/x" << "ws://agent.shop:7443";
        QTest::addRow("plain websocket kept") << " ws://127.0.0.1:5000 " << "ws://127.0.0.1:5000";
        // Schemes are matched in lower case only. "HTTP" is therefore read as the host and
        // lower-cased, nothing usable follows its colon, so the port becomes 5000, and the rest is
        // dropped.
        QTest::addRow("upper-case scheme is a host") << "HTTP://x" << "ws://http:5000";
        QTest::addRow("no host") << "ws://:5000" << "ws://:5000";
    }

    void normalizeAgentUrl()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(::normalizeAgentUrl(input), expected);
    }

    void defaultsWhenNothingStored()
    {
        QCOMPARE(_config->localeCode(), QStringLiteral("en"));
        QCOMPARE(_config->apiBaseUrlOverride(), std::nullopt);
        QCOMPARE(_config->buildDefaultApiBaseUrl(), QStringLiteral("https://api.olvento.example"));
        // With no override stored, the effective address is the build default.
        QCOMPARE(_config->apiBaseUrl(), QStringLiteral("https://api.olvento.example"));
        QCOMPARE(_config->tenancyName(), QStringLiteral("olvento-demo"));
        QCOMPARE(_config->storeId(), QString());
        QCOMPARE(_config->agentUrl(), QStringLiteral("ws://127.0.0.1:5000"));
    }

    void apiBaseUrlOverride_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("effective");
        QTest::addRow("other server stored") << "pos.other.example/" << true << "https://pos.other.example";
        // The input is tidied before it is compared with the build default. Both slashes go, the
        // two addresses are equal, and the override is removed instead of stored.
        QTest::addRow("default with slashes removes") << "https://api.olvento.example//" << false
                                                      << "https://api.olvento.example";
        QTest::addRow("default without scheme removes") << " api.olvento.example " << false
                                                        << "https://api.olvento.example";
        QTest::addRow("blank removes") << "   " << false << "https://api.olvento.example";
        // The scheme takes part in the comparison, so the same host over http is stored as an
        // override.
        QTest::addRow("http is another address") << "http://api.olvento.example" << true
                                                 << "http://api.olvento.example";
    }

    void apiBaseUrlOverride()
    {
        QFETCH(QString, input);
        QFETCH(bool, stored);
        QFETCH(QString, effective);
        // An override is stored first, so the rows with stored = false prove that it is removed
        // and not just never written. This happens before the spy exists and so is not counted.
        _config->setApiBaseUrl(QStringLiteral("https://before.example"));
        QSignalSpy spy(_config.get(), &AppConfig::changed);
        _config->setApiBaseUrl(input);
        // Removing the override notifies once, just as storing one does.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(_config->apiBaseUrlOverride().has_value(), stored);
        QCOMPARE(_config->apiBaseUrl(), effective);
        // What was written is what a fresh start reads.
        QCOMPARE(AppConfig::open(testBrand(), path())->apiBaseUrl(), effective);
    }

    void settersTrimAndNotify()
    {
        QSignalSpy spy(_config.get(), &AppConfig::changed);
        _config->setTenancyName(QStringLiteral("  pizza-palace "));
        _config->setStoreId(QStringLiteral(" 3fa85f64-5717-4562-b3fc-2c963f66afa6 "));
        _config->setLocaleCode(QStringLiteral("fa"));
        _config->setAgentUrl(QStringLiteral("localhost:5050"));
        QCOMPARE(spy.count(), 4);
        QCOMPARE(_config->tenancyName(), QStringLiteral("pizza-palace"));
        QCOMPARE(_config->storeId(), QStringLiteral("3fa85f64-5717-4562-b3fc-2c963f66afa6"));
        QCOMPARE(_config->localeCode(), QStringLiteral("fa"));
        QCOMPARE(_config->agentUrl(), QStringLiteral("ws://127.0.0.1:5050"));

        const auto reopened = AppConfig::open(testBrand(), path());
        QCOMPARE(reopened->tenancyName(), QStringLiteral("pizza-palace"));
        QCOMPARE(reopened->localeCode(), QStringLiteral("fa"));
    }

    void emptyValuesAreValuesNotAbsence()
    {
        _config->setAgentUrl(QStringLiteral("   "));
        _config->setTenancyName(QString());
        const auto reopened = AppConfig::open(testBrand(), path());
        QCOMPARE(reopened->agentUrl(), QString());
        QCOMPARE(reopened->tenancyName(), QString());
    }

    void localeStoredUnchecked()
    {
        _config->setLocaleCode(QStringLiteral("de"));
        QCOMPARE(_config->localeCode(), QStringLiteral("de"));
    }

    void unwritableStoreFailsWithoutNotifying()
    {
        // A regular file where the settings folder should be: nothing can be written below it.
        QFile blocker(_dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Opening succeeds here although the path can never exist; the failure shows only when a
        // setter tries to write.
        const auto config = AppConfig::open(testBrand(), _dir.filePath(QStringLiteral("blocked/settings.ini")));
        QSignalSpy spy(config.get(), &AppConfig::changed);
        QVERIFY_THROWS_EXCEPTION(SettingsError, config->setTenancyName(QStringLiteral("other")));
        // The signal may go out only after the write has succeeded, or listeners would act on a
        // value that was not saved.
        QCOMPARE(spy.count(), 0);
        // The failed change does not linger in memory.
        QCOMPARE(config->tenancyName(), QStringLiteral("olvento-demo"));
    }

    void unreadableStoreFailsToLoad()
    {
        // A folder in place of the file cannot be read as settings.
        QVERIFY(QDir(_dir.path()).mkpath(QStringLiteral("folder.ini")));
        // Unlike the unwritable store, this one already fails in open, so no object is handed out.
        QVERIFY_THROWS_EXCEPTION(SettingsError,
                                 AppConfig::open(testBrand(), _dir.filePath(QStringLiteral("folder.ini"))));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
