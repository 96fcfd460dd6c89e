/*
 * Runs the real QML window and drives it as an operator would: it finds items by object name, taps
 * them, and then reads the item properties and the application state behind them. Each test builds
 * its own ScreenFixture, so session, basket and language start afresh. Effects that arrive through
 * the event loop are awaited with the QTRY_ macros, which keep processing events until the
 * condition holds or time runs out; plain checks are used where the result must already be there.
 */
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "ui/theme.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using testsupport::FakeBackOffice;
using testsupport::FakeReply;
using testsupport::ScreenFixture;

class TestShellScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnSignInScreenInEnglish()
    {
        ScreenFixture screen;
        QVERIFY(screen.isShown(QStringLiteral("loginPage")));
        // The shell must not exist at all before sign-in, which is stricter than being hidden.
        QVERIFY(!screen.find(QStringLiteral("homeShell")));
        QCOMPARE(screen.item(QStringLiteral("signInButton"))->property("label").toString(), QStringLiteral("Sign in"));
        QCOMPARE(screen.window()->title(), screen.config().brand().displayName);
        QVERIFY(!screen.root().theme()->rightToLeft());
    }

    void demoOpensShellAndSignOutReturns()
    {
        ScreenFixture screen;
        QVERIFY(screen.tap(QStringLiteral("demoButton")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("homeShell")));
        // The shell can be on screen while the state is still busy, so the test waits for that to
        // end before it reads and taps further.
        QTRY_VERIFY(!screen.state().busy());
        QCOMPARE(screen.find(QStringLiteral("shellTab"))->property("index").toInt(), 0);

        // Move away from the first tab, then sign out and in again: a new shell opens on "Menu".
        QVERIFY(screen.tap(QStringLiteral("tab2")));
        QCOMPARE(screen.find(QStringLiteral("shellTab"))->property("index").toInt(), 2);
        // The menu is opened by calling its QML method by name, so this works without tapping the
        // button that normally opens it.
        QMetaObject::invokeMethod(screen.find(QStringLiteral("operatorMenu")), "open");
        // The entry inside the menu is tapped only once the menu reports itself open; a tap sent
        // earlier could miss it.
        QTRY_VERIFY(screen.isOpened(QStringLiteral("operatorMenu")));
        QVERIFY(screen.tap(QStringLiteral("signOutItem")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("loginPage")));
        QCOMPARE(screen.state().mode(), SessionMode::signedOut);

        QVERIFY(screen.tap(QStringLiteral("demoButton")));
        QTRY_VERIFY(screen.isShown(QStringLiteral("homeShell")));
        QCOMPARE(screen.find(QStringLiteral("shellTab"))->property("index").toInt(), 0);
    }

    void headerBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addRow("699") << 699 << false;
        QTest::addRow("700") << 700 << true;
    }

    void headerBreakpoint()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // Only the width varies. The 700 here is the height, the same for both rows, and has
        // nothing to do with the breakpoint.
        ScreenFixture screen(QSize(width, 700));
        screen.startDemo();
        QCOMPARE(screen.isShown(QStringLiteral("serverDot")), wide);
        QCOMPARE(screen.isShown(QStringLiteral("agentDot")), wide);
        QCOMPARE(screen.isShown(QStringLiteral("shellClock")), wide);
        QCOMPARE(screen.isShown(QStringLiteral("operatorName")), wide);
        // Checked without the wide flag: the refresh button stays in the narrow header, while the
        // four items above drop out at 699.
        QVERIFY(screen.isShown(QStringLiteral("refreshButton")));
    }

    void languageSwitchMirrorsAndTranslates()
    {
        ScreenFixture screen;
        screen.startDemo();
        QMetaObject::invokeMethod(screen.find(QStringLiteral("operatorMenu")), "open");
        QTRY_VERIFY(screen.isOpened(QStringLiteral("operatorMenu")));
        // The object behind the tab bar is reached through the bar's model property. It takes the
        // language choice and also supplies the tab labels, so both are called on it by name.
        QObject *model = screen.find(QStringLiteral("shellTabs"))->property("model").value<QObject *>();
        QVERIFY(model);
        QMetaObject::invokeMethod(model, "chooseLanguage", Q_ARG(QString, QStringLiteral("fa")));
        // Lets the pending work from the language change run before layout and labels are read.
        screen.flush();
        QCOMPARE(screen.config().localeCode(), QStringLiteral("fa"));
        QVERIFY(screen.root().theme()->rightToLeft());
        QCOMPARE(screen.root().theme()->fontFamily(), QString());
        QVERIFY(screen.item(QStringLiteral("tab0"))->property("mirrored").toBool());
        QString label;
        QMetaObject::invokeMethod(model, "tabLabel", Q_RETURN_ARG(QString, label), Q_ARG(int, 0));
        QCOMPARE(label, QStringLiteral("منو"));
        // The tabs now run from the right: "Menu" sits at the right end.
        QQuickItem *first = screen.item(QStringLiteral("tab0"));
        QQuickItem *last = screen.item(QStringLiteral("tab3"));
        // Each tab's own origin is mapped to scene coordinates, so the two positions can be
        // compared whatever their parents are. In a left-to-right layout the first tab would have
        // the smaller x.
        QVERIFY(first->mapToScene(QPointF(0, 0)).x() > last->mapToScene(QPointF(0, 0)).x());

        // An unknown language code is ignored: the choice made before stays in force.
        QMetaObject::invokeMethod(model, "chooseLanguage", Q_ARG(QString, QStringLiteral("xx")));
        QCOMPARE(screen.config().localeCode(), QStringLiteral("fa"));
    }

    void newestToastWins()
    {
        ScreenFixture screen;
        // The arguments travel as QVariant because that is how an untyped QML function receives
        // its parameters; with another type the call would not find the function.
        QMetaObject::invokeMethod(screen.window(), "showToast", Q_ARG(QVariant, QStringLiteral("first")),
                                  Q_ARG(QVariant, true));
        QMetaObject::invokeMethod(screen.window(), "showToast", Q_ARG(QVariant, QStringLiteral("second")),
                                  Q_ARG(QVariant, false));
        QTRY_COMPARE(screen.toastText(), QStringLiteral("second"));
        // The first toast was an error and the second is not, so the flag must be replaced
        // together with the text.
        QVERIFY(!screen.toastIsError());
    }

    // A message never hides what the operator taps next: the tab bar, the basket's buttons.
    void toastCoversNoTarget_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("phone") << QSize(480, 860);
        QTest::addRow("small") << QSize(800, 600);
        QTest::addRow("wide") << QSize(1920, 1080);
    }

    void toastCoversNoTarget()
    {
        QFETCH(QSize, size);
        ScreenFixture screen(size);
        screen.startDemo();
        // One product goes into the basket, so that the controls belonging to a filled basket have
        // a reason to appear.
        screen.state().cart().add(ItemSelection(screen.state().catalog().products.first()));
        screen.flush();
        // The text is long on purpose: a toast that needs more room is more likely to reach a
        // target.
        QMetaObject::invokeMethod(screen.window(), "showToast",
                                  Q_ARG(QVariant, QStringLiteral("The order could not be saved. The server did not answer "
                                                                 "in time; the basket is kept, try again.")),
                                  Q_ARG(QVariant, true));
        QTRY_VERIFY(screen.isOpened(QStringLiteral("toast")));
        const QRectF toast = screen.places({QStringLiteral("toastBackground")}).value(QStringLiteral("toastBackground"));
        // An empty rectangle intersects nothing, so without this check the loop below would pass
        // without proving anything.
        QVERIFY(!toast.isEmpty());
        // Not every target exists at every window size, so the list names candidates and the loop
        // skips those that are not shown.
        const QStringList targets{QStringLiteral("shellTabs"), QStringLiteral("basketBar"), QStringLiteral("orderButton"),
                                  QStringLiteral("orderPayButton"), QStringLiteral("adjust_clear")};
        int checked = 0;
        for (const QString &target : targets) {
            if (!screen.isShown(target))
                continue;
            ++checked;
            const QRectF place = screen.places({target}).value(target);
            QVERIFY2(!toast.intersects(place), qPrintable(target));
        }
        // Guards against a loop that skipped nearly everything, for example after an object name
        // was changed in the QML.
        QVERIFY(checked >= 2);
    }

    // Every screen test counts on it: a QML warning while the screens run fails the running test.
    void qmlWarningFailsTheTest()
    {
        ScreenFixture screen;
        // Uses the engine of the running screens, so the warning takes the same way as one from a
        // real screen.
        QQmlComponent broken(screen.root().engine());
        // The source compiles; the TypeError comes only when the binding is evaluated during
        // create(), and the item itself is still made.
        broken.setData("import QtQuick\nItem { property int size: undefined.length }",
                       QUrl(QStringLiteral("qrc:/probe/Broken.qml")));
        // The expectation holds for the next check that runs, so it must stand before create(). If
        // the warning were not reported as a failure, QVERIFY(item) would meet the expectation by
        // passing, and QtTest counts an unexpected pass as a failure.
        QEXPECT_FAIL("", "the TypeError the item raises is reported as a failure", Continue);
        // create() hands ownership to the caller, and the pointer is declared after the fixture,
        // so the item is deleted before the engine.
        const std::unique_ptr<QObject> item(broken.create());
        QVERIFY(item);
    }

    // Signing out or closing the window would empty the basket: asked first, and "Cancel" keeps it.
    void leavingWithABasketAsksFirst()
    {
        ScreenFixture screen;
        screen.startDemo();
        // The category may be offered under either name. The second tap is tried only when the
        // first one fails.
        QVERIFY(screen.tap(QStringLiteral("chip_sides")) || screen.tap(QStringLiteral("category_sides")));
        QVERIFY(screen.tap(QStringLiteral("product_chips")));
        QCOMPARE(screen.state().cart().itemCount(), 1);
        // The amount is wrapped in left-to-right marks, which are invisible but part of the
        // compared text.
        const QString question = QStringLiteral("The basket with 1 item (\u200E£2.80\u200E) is emptied.");

        QMetaObject::invokeMethod(screen.find(QStringLiteral("operatorMenu")), "open");
        QTRY_VERIFY(screen.isOpened(QStringLiteral("operatorMenu")));
        QVERIFY(screen.tap(QStringLiteral("signOutItem")));
        // Tapping sign out must lead to the question first; the session and the basket are checked
        // after "Cancel".
        QTRY_VERIFY(screen.isOpened(QStringLiteral("signOutQuestion")));
        QCOMPARE(screen.find(QStringLiteral("signOutQuestionText"))->property("text").toString(), question);
        QVERIFY(screen.tap(QStringLiteral("signOutQuestionCancel")));
        QTRY_VERIFY(screen.isClosed(QStringLiteral("signOutQuestion")));
        QCOMPARE(screen.state().mode(), SessionMode::demo);
        QCOMPARE(screen.state().cart().itemCount(), 1);

        // Asks the window to close, as its close button would. The request has to be refused while
        // the question is open, and the window must still be visible after "Cancel".
        screen.window()->close();
        screen.flush();
        QTRY_VERIFY(screen.isOpened(QStringLiteral("closeQuestion")));
        QCOMPARE(screen.find(QStringLiteral("closeQuestionText"))->property("text").toString(), question);
        QVERIFY(screen.tap(QStringLiteral("closeQuestionCancel")));
        QTRY_VERIFY(screen.isClosed(QStringLiteral("closeQuestion")));
        QVERIFY(screen.window()->isVisible());

        // An empty basket is not asked about.
        screen.state().cart().clear();
        QMetaObject::invokeMethod(screen.find(QStringLiteral("operatorMenu")), "open");
        QTRY_VERIFY(screen.isOpened(QStringLiteral("operatorMenu")));
        QVERIFY(screen.tap(QStringLiteral("signOutItem")));
        QTRY_COMPARE(screen.state().mode(), SessionMode::signedOut);
    }
};

// Sets up a GUI application, which the windows of these tests need.
QTEST_MAIN(TestShellScreens)
#include "tst_shell_screens.moc"
