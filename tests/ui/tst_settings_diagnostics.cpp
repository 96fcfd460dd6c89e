// "Copy diagnostics" after a real evening's work: signed in to a local back office, an order with a
// customer's details placed, every area logging in detail. What reaches the clipboard tells support
// what happened and holds none of the secrets typed or received.
#include "app/logging.h"
#include "ui/settings/settings_model.h"
#include "state/store_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace storefixture;

class TestSettingsDiagnostics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsNoSecret()
    {
        QTemporaryDir dir;
        Logging::install();
        Logging::writeToFile(dir.filePath(s("logs")), s("olvento-pos"));
        // Support turns every area's detail on: even then nothing secret may come through.
        QLoggingCategory::setFilterRules(s("pos.*.debug=true"));

        const QString password = s("Pa55-typed-at-the-till");
        const QString token = s("eyJ-token-from-the-back-office");
        const QStringList customer{s("Ada Lovelace"), s("07700 900123"), s("1 Hidden Lane")};
        Store store;
        store.server.on("POST", s("api/TokenAuth/Authenticate"),
                        FakeReply::envelope({{"accessToken", token.toStdString()}, {"userId", 3}, {"expireInSeconds", 600}}));
        Terminal terminal(dir, store.server.baseUrl());
        QVERIFY(await(terminal.state->signIn(s("harbour"), s("sam"), password)).ok());
        QTRY_VERIFY(!terminal.state->busy() && !terminal.state->catalog().products.isEmpty());
        terminal.fillBasket(s("no onions"));
        terminal.state->cart().setCustomer(customer.at(0), customer.at(1), customer.at(2));
        auto placed = await(terminal.state->placeOrder(false, s("Cash")));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        QCOMPARE(store.orderPosts().size(), 1);
        // The order did carry them to the back office.
        const QByteArray sent = store.orderPosts().constFirst().body;
        QVERIFY(sent.contains(customer.at(0).toUtf8()));

        SettingsModel model;
        model.setConfig(terminal.config.get());
        model.setCommands(terminal.state.get());
        QSignalSpy notices(&model, &SettingsModel::notice);
        model.copyDiagnostics();
        QLoggingCategory::setFilterRules(QString());
        Logging::stopWritingToFile();

        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.constFirst().constFirst().toString(), s("Diagnostics copied"));
        for (const QString &secret : QStringList{password, token} + customer)
            QVERIFY2(!text.contains(secret), qPrintable(secret + s(" is in the diagnostics:\n") + text));
        // And it still tells support what it needs.
        for (const QString &fact : {s("Version: " POS_VERSION), s("Settings file: "), s("cfg.tenancyName = harbour"),
                                    s("pos.api: POST /api/TokenAuth/Authenticate answered 200"),
                                    s("pos.state: Order %1 placed").arg(*placed.value)})
            QVERIFY2(text.contains(fact), qPrintable(fact + s(" missing from:\n") + text));
    }
};

QTEST_MAIN(TestSettingsDiagnostics)
#include "tst_settings_diagnostics.moc"
