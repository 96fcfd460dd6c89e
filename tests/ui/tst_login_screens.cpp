/*
 * Drives the login page, its server dialog and the window's side panel as a user would, in a real
 * Qt Quick window. Each test builds its own screen fixture, finds items by object name, acts on
 * them, and then checks both what is shown and what the configuration holds. Where a server is
 * needed, a fake back office gets its replies first and the configuration or the dialog is then
 * pointed at its address. Network answers, openings and slides finish later, so those checks wait
 * in the event loop instead of looking once.
 */
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

using testsupport::FakeBackOffice;
using testsupport::FakeReply;
using testsupport::ScreenFixture;
using Json = nlohmann::ordered_json;

namespace {

// Paths carry no leading slash; the fake server's request lines do, which is why the connection
// test puts "GET /" in front.
const QString lookupPath = QStringLiteral("api/services/app/Account/IsTenantAvailable");
const QString probePath = QStringLiteral("AbpUserConfiguration/GetAll");

void type(ScreenFixture &screen, const char *field, const QString &text)
{
    // Writing the property from code does not emit textEdited, which Qt Quick keeps for edits by
    // the user. Tests that need the dialog to notice an edit invoke that signal themselves.
    screen.find(QString::fromLatin1(field))->setProperty("text", text);
}

// Opens the server dialog and waits until it has finished opening, so taps land where it rests.
bool openServerDialog(ScreenFixture &screen)
{
    QMetaObject::invokeMethod(screen.find(QStringLiteral("loginPage")), "openServerDialog");
    // Gives up after Qt's default five seconds and returns false, so callers wrap the call in
    // QVERIFY.
    return QTest::qWaitFor([&] { return screen.isOpened(QStringLiteral("serverDialog")); });
}

QString dialogField(ScreenFixture &screen)
{
    return screen.find(QStringLiteral("serverAddressField"))->property("text").toString();
}

} // namespace

class TestLoginScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void organisationFieldStartsFromSettings()
    {
        ScreenFixture screen;
        QCOMPARE(screen.find(QStringLiteral("organisationField"))->property("text").toString(),
                 screen.config().tenancyName());
        QVERIFY(screen.isShown(QStringLiteral("serverLine")));
        // The organisation is known: typing starts with the user name.
        QTRY_VERIFY(screen.item(QStringLiteral("userNameField"))->hasActiveFocus());
    }

    // The brand's vector logo is drawn; a logo that cannot be read gives way to the monogram.
    void brandLogoOrMonogram()
    {
        ScreenFixture screen;
        QQuickItem *picture = screen.item(QStringLiteral("brandPicture"));
        QVERIFY(picture);
        // Checked without waiting: the logo must be ready as soon as the fixture is built, and a
        // bad source must show as not ready right after it is set.
        QVERIFY(picture->property("ready").toBool());
        QVERIFY(screen.isShown(QStringLiteral("brandPicture")));
        // The monogram is not even made while the logo shows.
        QVERIFY(!screen.item(QStringLiteral("brandMonogram")));

        picture->setProperty("source", QStringLiteral(":/no/such/logo.svg"));
        QVERIFY(!picture->property("ready").toBool());
        QVERIFY(!picture->isVisible());
        QVERIFY(screen.isShown(QStringLiteral("brandMonogram")));
    }

    void failedSignInShowsErrorAndKeepsOrganisation()
    {
        FakeBackOffice server;
        // This state leads to the "not found" message; the busy test below answers with 2 and gets
        // the "inactive" one.
        server.on("POST", lookupPath, FakeReply::envelope(Json{{"state", 3}}));
        ScreenFixture screen;
        screen.config().setApiBaseUrl(server.baseUrl());
        // The blanks matter: the error quotes the text just as typed, while the configuration
        // keeps the trimmed "nowhere", even though the sign-in failed.
        type(screen, "organisationField", QStringLiteral("  nowhere "));
        type(screen, "userNameField", QStringLiteral("sam"));
        type(screen, "passwordField", QStringLiteral("pw"));
        QVERIFY(screen.tap(QStringLiteral("signInButton")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("loginError")));
        QCOMPARE(screen.find(QStringLiteral("loginError"))->property("text").toString(),
                 QStringLiteral("Organisation \"  nowhere \" was not found."));
        QVERIFY(screen.isShown(QStringLiteral("signInButton")));
        QCOMPARE(screen.config().tenancyName(), QStringLiteral("nowhere"));
    }

    void busySignInShowsSpinnerAndIgnoresEnter()
    {
        FakeBackOffice server;
        // The lookup is received but left unanswered, which holds the page in its busy state until
        // the test releases a reply.
        server.on("POST", lookupPath, FakeReply::silence());
        ScreenFixture screen;
        // Long enough that the held request does not time out while the busy state is being
        // checked.
        screen.state().api().setTimeout(std::chrono::seconds(30));
        screen.config().setApiBaseUrl(server.baseUrl());
        type(screen, "organisationField", QStringLiteral("harbour"));
        QVERIFY(screen.tap(QStringLiteral("signInButton")));
        // Once the server holds the request the sign-in is surely under way, so the busy checks
        // that follow need no waiting.
        QTRY_COMPARE(server.heldCount(), 1);
        QVERIFY(screen.isShown(QStringLiteral("loginSpinner")));
        QVERIFY(!screen.isShown(QStringLiteral("signInButton")));
        QVERIFY(!screen.item(QStringLiteral("demoButton"))->isEnabled());

        // Enter in the password field while the sign-in runs starts nothing more.
        screen.item(QStringLiteral("passwordField"))->forceActiveFocus();
        QTest::keyClick(screen.window(), Qt::Key_Return);
        screen.flush();

        // Index 0 is the one held request; answering it ends the busy state and brings the button
        // back.
        server.release(0, FakeReply::envelope(Json{{"state", 2}}));
        QTRY_VERIFY(screen.isShown(QStringLiteral("signInButton")));
        QCOMPARE(screen.find(QStringLiteral("loginError"))->property("text").toString(),
                 QStringLiteral("This organisation is inactive."));
        // A second sign-in would have been sent before the answer above went back, and held.
        QCOMPARE(server.requests().size(), 1);
    }

    void connectionTestKeepsGoodAddress()
    {
        FakeBackOffice server;
        // The probe is answered with plain JSON, without the envelope used for the organisation
        // lookup.
        server.on("GET", probePath, FakeReply::plain(Json{{"ok", true}}));
        ScreenFixture screen;
        QVERIFY(openServerDialog(screen));
        // The two extra slashes must go: the request line below has a single slash before the
        // path, and the address kept equals the server's own base URL.
        screen.find(QStringLiteral("serverAddressField"))->setProperty("text", server.baseUrl() + QStringLiteral("//"));
        QMetaObject::invokeMethod(screen.find(QStringLiteral("serverAddressField")), "textEdited");
        QVERIFY(screen.tap(QStringLiteral("serverTest")));
        QTRY_COMPARE(screen.find(QStringLiteral("serverTestResult"))->property("text").toString(),
                     QStringLiteral("✓ Connection OK"));
        QCOMPARE(server.lines(), QStringList{QStringLiteral("GET /") + probePath});
        // Kept even though the dialog is dismissed without "Save".
        QMetaObject::invokeMethod(screen.find(QStringLiteral("serverDialog")), "close");
        QCOMPARE(screen.config().apiBaseUrl(), server.baseUrl());
    }

    void failedConnectionTestRestoresAddress()
    {
        ScreenFixture screen;
        // Kept below the eight seconds allowed for the verdict further down, so even a connection
        // that hangs instead of being refused fails in time.
        screen.state().api().setTimeout(std::chrono::seconds(5));
        const QString before = screen.config().apiBaseUrl();
        QVERIFY(openServerDialog(screen));
        // Nothing listens on port 9 of the loopback interface.
        screen.find(QStringLiteral("serverAddressField"))->setProperty("text", QStringLiteral("http://127.0.0.1:9"));
        QMetaObject::invokeMethod(screen.find(QStringLiteral("serverAddressField")), "textEdited");
        QVERIFY(screen.tap(QStringLiteral("serverTest")));
        QTRY_VERIFY_WITH_TIMEOUT(
            screen.find(QStringLiteral("serverTestResult"))->property("text").toString().startsWith(QStringLiteral("✗ ")),
            8000);
        QCOMPARE(screen.config().apiBaseUrl(), before);
        // The button must be usable again after a failure, or the user could not try another
        // address.
        QVERIFY(screen.find(QStringLiteral("serverTest"))->property("enabled").toBool());
    }

    void resetThenDismissChangesNothing()
    {
        ScreenFixture screen;
        screen.config().setApiBaseUrl(QStringLiteral("pos.other.example"));
        QVERIFY(openServerDialog(screen));
        QCOMPARE(dialogField(screen), QStringLiteral("https://pos.other.example"));
        // Reset only fills the field with the default; the configuration changes on saving, so
        // closing the dialog here leaves the stored address in use.
        QVERIFY(screen.tap(QStringLiteral("serverReset")));
        QCOMPARE(dialogField(screen), screen.config().buildDefaultApiBaseUrl());
        QMetaObject::invokeMethod(screen.find(QStringLiteral("serverDialog")), "close");
        QCOMPARE(screen.config().apiBaseUrl(), QStringLiteral("https://pos.other.example"));
    }

    void saveNormalisesAndToasts_data()
    {
        // "overridden" tells whether an address of the user's own remains stored, "inUse" which
        // one applies afterwards.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<QString>("inUse");
        QTest::addRow("bare host") << " pos.shop.example/// " << true << "https://pos.shop.example";
        // Compared after normalising: the typed host turns into the default address, so no
        // override is kept and later changes of the default would apply.
        QTest::addRow("default removes") << "api.olvento.example/" << false << "https://api.olvento.example";
        QTest::addRow("blank removes") << "  " << false << "https://api.olvento.example";
    }

    void saveNormalisesAndToasts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, overridden);
        QFETCH(QString, inUse);
        ScreenFixture screen;
        // The rows spell out the default address, so they only hold for a configuration that has
        // this one; with another the test is skipped, not failed.
        if (screen.config().buildDefaultApiBaseUrl() != QStringLiteral("https://api.olvento.example"))
            QSKIP("the packaged brand has another default server");
        QVERIFY(openServerDialog(screen));
        screen.find(QStringLiteral("serverAddressField"))->setProperty("text", typed);
        QMetaObject::invokeMethod(screen.find(QStringLiteral("serverAddressField")), "textEdited");
        QVERIFY(screen.tap(QStringLiteral("serverSave")));
        QCOMPARE(screen.config().apiBaseUrlOverridden(), overridden);
        QCOMPARE(screen.config().apiBaseUrl(), inUse);
        QTRY_COMPARE(screen.toastText(), QStringLiteral("Server: ") + inUse);
        // Saving also closes the dialog, and the wait lasts until its object is gone, not merely
        // hidden.
        QTRY_VERIFY(!screen.find(QStringLiteral("serverDialog")));
    }

    void sidePanelHugsEndEdge_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<bool>("onLeft");
        QTest::addRow("wide, left to right") << "en" << 1000 << 420 << false;
        // At 650 the panel fills the window, so its left edge is at 0 although the language runs
        // left to right; that is why "onLeft" is true.
        QTest::addRow("narrow takes all") << "en" << 650 << 650 << true;
        QTest::addRow("right to left") << "fa" << 1000 << 420 << true;
    }

    void sidePanelHugsEndEdge()
    {
        QFETCH(QString, locale);
        QFETCH(int, windowWidth);
        QFETCH(int, panelWidth);
        QFETCH(bool, onLeft);
        ScreenFixture screen(QSize(windowWidth, 700));
        // Set before the panel opens, so it is laid out in the locale's direction from the start.
        screen.config().setLocaleCode(locale);
        QQmlComponent content(screen.root().engine());
        content.setData("import QtQuick\nItem { objectName: \"panelBody\" }", QUrl());
        QVariant panel;
        // Functions written in QML take and return QVariant, so each argument is wrapped; a plain
        // double would not match the signature. The 0.42 is the share of the width: 420 of 1000.
        QMetaObject::invokeMethod(screen.window(), "showSidePanel", Q_RETURN_ARG(QVariant, panel),
                                  Q_ARG(QVariant, QVariant::fromValue(&content)), Q_ARG(QVariant, QVariant()),
                                  Q_ARG(QVariant, 0.42), Q_ARG(QVariant, QVariant()));
        // Measured once the panel has slid in.
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("panelBody")));
        QQuickItem *body = screen.item(QStringLiteral("panelBody"));
        QCOMPARE(qRound(body->width()), panelWidth);
        // Scene coordinates are needed because the body's own x is relative to its parent, not to
        // the window.
        const qreal left = body->mapToScene(QPointF(0, 0)).x();
        if (onLeft)
            QCOMPARE(qRound(left), 0);
        else
            QCOMPARE(qRound(left + body->width()), windowWidth);
    }

    // A tap on the dim barrier beside the panel closes it, and the caller gets no result. The
    // barrier is on the start side: left of the panel, or right of it in a right-to-left language.
    void barrierTapClosesSidePanelWithoutResult_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addRow("left to right") << "en";
        QTest::addRow("right to left") << "ar";
    }

    void barrierTapClosesSidePanelWithoutResult()
    {
        QFETCH(QString, locale);
        ScreenFixture screen(QSize(1000, 700));
        screen.config().setLocaleCode(locale);
        QQmlEngine *engine = screen.root().engine();
        QQmlComponent content(engine);
        content.setData("import QtQuick\nItem { objectName: \"panelBody\" }", QUrl());
        QQmlComponent receiverType(engine);
        // "result" starts as "none" so that a call passing undefined can be told from no call at
        // all.
        receiverType.setData("import QtQml\nQtObject { property int calls: 0; property var result: \"none\" }", QUrl());
        std::unique_ptr<QObject> receiver(receiverType.create());
        QVERIFY(receiver);
        // The outer function binds the receiver and returns the real callback, a one-argument
        // function that counts its calls and keeps the last value.
        QJSValue handler = engine->evaluate(QStringLiteral("(function (receiver) { return function (value) { "
                                                           "receiver.calls += 1; receiver.result = value } })"))
                               .call({engine->newQObject(receiver.get())});
        // An object without a parent that is wrapped by newQObject would belong to the JavaScript
        // engine. Without this line the garbage collector could delete what the unique_ptr also
        // deletes.
        QQmlEngine::setObjectOwnership(receiver.get(), QQmlEngine::CppOwnership);
        QVariant panel;
        QMetaObject::invokeMethod(screen.window(), "showSidePanel", Q_RETURN_ARG(QVariant, panel),
                                  Q_ARG(QVariant, QVariant::fromValue(&content)), Q_ARG(QVariant, QVariant()),
                                  Q_ARG(QVariant, 0.42), Q_ARG(QVariant, QVariant::fromValue(handler)));
        QTRY_VERIFY(screen.isAtRest(QStringLiteral("panelBody")));
        // Taps on the panel itself leave it open.
        screen.tap(QStringLiteral("panelBody"));
        QVERIFY(screen.find(QStringLiteral("panelBody")));
        const bool rightToLeft = locale != QLatin1String("en");
        // Twenty pixels in from the start edge: the panel covers x 580 to 1000 left to right, or 0
        // to 420 right to left, so 20 and 980 both hit the barrier.
        screen.tapAt(QPointF(rightToLeft ? 1000 - 20 : 20, 350));
        QTRY_VERIFY(!screen.find(QStringLiteral("panelBody")));
        // The callback runs exactly once even without a result; undefined reads back as an invalid
        // QVariant.
        QCOMPARE(receiver->property("calls").toInt(), 1);
        QVERIFY(!receiver->property("result").isValid());
    }
};

// Unlike the guiless main, this one creates the GUI application that windows, focus and key events
// need.
QTEST_MAIN(TestLoginScreens)
#include "tst_login_screens.moc"
