/*
 * Drives the settings page in a window, by taps and key presses, with an agent on loopback and,
 * for the store id, a fake back office. A test first starts a session, by demo or sign-in, then
 * opens the page and acts on it. Results are read from three sides: the items on screen, found by
 * object name, the stored configuration, and the messages the agent or back office recorded.
 */
#include "app/logging.h"
#include "l10n/strings.h"
#include "support/fake_agent.h"
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QUrlQuery>

using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

// Needed for the Arabic and Farsi literals below, which are UTF-8 in the source.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// QRgb is 0xAARRGGBB. The leading FF makes the alpha part of the comparison, so a half-transparent
// dot would not match.
constexpr QRgb green = 0xFF3DB24B;
constexpr QRgb red = 0xFFE53935;
constexpr QRgb grey = 0xFF7A8794;

// The terminal in a session with the settings page open, and a local agent on loopback that
// reports two printers and three devices once a link is up.
struct Settings
{
    ScreenFixture screen;
    // Declared after the screen and so destroyed before it: the agent goes away while the terminal
    // still exists.
    FakeAgent agent;

    explicit Settings(QSize size = QSize(1280, 900))
        : screen(size)
    {
        // Listening comes first because the tests take the agent's port and url from it. No link
        // starts here; that waits until a test saves the address.
        agent.listen();
        // One printer is an object with a name, the other a bare string: the page has to accept
        // both forms.
        agent.setReply(s("getprinters"),
                       {AgentFrame::json({{"action", "printers"}, {"printers", Json::array({{{"name", "Kitchen"}}, "Bar"})}})});
        // Three devices for the three cases of a chip: a name, only a code, and neither, which
        // shows as "POS".
        agent.setReply(s("pos.devices"),
                       {AgentFrame::json({{"action", "pos.devices"},
                                          {"devices", Json::array({{{"name", "Front till"}, {"code", "T1"}},
                                                                   {{"code", "T2"}},
                                                                   {{"id", 3}}})}})});
        // A failed link is retried after milliseconds, not seconds.
        screen.state().agent().setTimings({std::chrono::milliseconds(10), std::chrono::milliseconds(800)});
    }

    // Needs a running session. The menu is opened by its method, but the settings entry is really
    // tapped. A failed QVERIFY leaves only this helper: the failure is recorded and the calling
    // test goes on.
    void open()
    {
        QMetaObject::invokeMethod(screen.find(s("operatorMenu")), "open");
        QVERIFY(QTest::qWaitFor([this] { return screen.isOpened(s("operatorMenu")); }));
        QVERIFY(screen.tap(s("settingsItem")));
        // Taps wait until the menu has gone: while it closes it still takes presses.
        QVERIFY(QTest::qWaitFor([this] { return screen.isAtRest(s("settingsPage")) && screen.isClosed(s("operatorMenu")); }));
    }

    // For calling the model directly where the page's own button is disabled.
    QObject *model() const { return screen.find(s("settingsModel")); }
    QString text(const char *name) const
    {
        // An object that is not found gives an empty string, the same as an empty text, so the
        // visible items are checked with isShown where it matters.
        QObject *object = screen.find(s(name));
        return object ? object->property("text").toString() : QString();
    }
    QString dotLabel() const { return screen.find(s("agentState"))->property("label").toString(); }
    // Reduced to QRgb because QColor's own comparison also looks at the colour spec and 16-bit
    // channels.
    QRgb dotColour() const { return screen.find(s("agentState"))->property("color").value<QColor>().rgba(); }
    // isEnabled is the effective value: a disabled parent makes it false too.
    bool canTestPrint() const { return screen.item(s("testPrint"))->isEnabled(); }

    // Scrolls the page until the item is inside its visible part, so a tap lands on it.
    void reveal(const char *name)
    {
        QQuickItem *target = screen.item(s(name));
        // Climbs from the item to the nearest Flickable around it. An item inside none is left
        // where it is.
        QQuickItem *flickable = target;
        while (flickable && !flickable->inherits("QQuickFlickable"))
            flickable = flickable->parentItem();
        if (!flickable)
            return;
        auto *content = flickable->property("contentItem").value<QQuickItem *>();
        // Measured in the content's coordinates, so the result does not depend on how far the page
        // is scrolled already.
        const double top = target->mapToItem(content, QPointF(0, 0)).y();
        // The furthest the page can scroll, 0 when the content is shorter than the view. This also
        // keeps the upper bound below from falling under the lower one, which std::clamp does not
        // allow.
        const double most = std::max(0.0, flickable->property("contentHeight").toDouble() - flickable->height());
        // Leaves 24 pixels above the item where it can. With content 1500 high in a view of 900
        // the limit is 600: an item at 300 scrolls to 276, one at 10 to 0, one at 1000 to 600,
        // where it is seen lower down.
        flickable->setProperty("contentY", std::clamp(top - 24, 0.0, most));
        screen.flush();
    }

    // For controls on the page, which may lie below the visible part. Menu entries and dialog
    // buttons are tapped through the screen directly.
    bool tap(const char *name)
    {
        reveal(name);
        return screen.tap(s(name));
    }

    // Replaces the field's text the way an operator does: focus, select all, type.
    bool type(const char *field, const QString &text)
    {
        // Stops when the tap gave the field no focus; the keys would otherwise go to whatever item
        // has it.
        if (!tap(field) || !screen.item(s(field))->hasActiveFocus())
            return false;
        QTest::keySequence(screen.window(), QKeySequence::SelectAll);
        // Clears the field by itself, so typing an empty text leaves it empty: the loop below then
        // has nothing to do.
        QTest::keyClick(screen.window(), Qt::Key_Backspace);
        // Each character goes through Latin-1, where one outside it becomes 0. Text passed here
        // must be plain ASCII.
        for (const QChar character : text)
            QTest::keyClick(screen.window(), character.toLatin1());
        screen.flush();
        return true;
    }

    // True means typed and tapped, not connected. The link comes up later, so callers wait for the
    // dot, the button or connected().
    bool saveAgentAddress(const QString &address)
    {
        return type("agentField", address) && tap("agentSave");
    }

    // Asks the link itself and not the dot that shows it.
    bool connected() { return screen.state().agent().state() == AgentState::connected; }

    // The print jobs the agent received.
    QList<Json> printJobs() const
    {
        QList<Json> jobs;
        // The agent also receives other requests, such as those for printers and devices. A
        // message without an action counts as "" and is skipped.
        for (const Json &message : agent.receivedJson()) {
            if (message.value("action", "") == "print")
                jobs.append(message);
        }
        return jobs;
    }
};

// A store's back office with sign-in and empty data, for the store id's effect on requests.
void serveStore(FakeBackOffice &server)
{
    // These are the replies for signing in and for the data loaded after it. Lists are empty
    // because the tests look at the requests, not at the content.
    server.on("POST", s("api/services/app/Account/IsTenantAvailable"), FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
    server.on("POST", s("api/TokenAuth/Authenticate"),
              FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
    // Name and surname together give the operator line "Sam Baker" that the store id test expects.
    server.on("GET", s("api/services/app/Session/GetCurrentLoginInformations"),
              FakeReply::envelope({{"user", {{"name", "Sam"}, {"surname", "Baker"}}}, {"tenant", {{"name", "Harbour"}}}}));
    server.on("GET", s("api/services/app/Olvento/GetCatalog"),
              FakeReply::envelope({{"categories", Json::array()}, {"products", Json::array()}}));
    server.on("GET", s("api/services/app/Olvento/GetOrders"), FakeReply::envelope({{"totalCount", 0}, {"items", Json::array()}}));
    server.on("GET", s("api/services/app/Olvento/GetFloorPlan"), FakeReply::envelope({{"floors", Json::array()}}));
}

// The StoreId sent with the last orders request, or "none".
QString lastOrdersStoreId(const FakeBackOffice &server)
{
    // "no request" and "none" are kept apart, so a reload that never happened cannot pass for one
    // sent without a filter.
    const QList<RecordedRequest> requests = server.requestsTo(s("api/services/app/Olvento/GetOrders"));
    if (requests.isEmpty())
        return s("no request");
    const QUrlQuery query(QString::fromUtf8(requests.last().query));
    // "none" means the parameter is absent. A StoreId sent with an empty value would come back as
    // an empty string and fail the comparison.
    return query.hasQueryItem(s("StoreId")) ? query.queryItemValue(s("StoreId")) : s("none");
}

} // namespace

// A plain QCOMPARE after a tap says the change must be there at once. The QTRY_ forms keep the
// event loop running until it is, for what crosses a socket or ends a transition.
class TestSettingsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensFromTheOperatorMenuAndGoesBack()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        QCOMPARE(page.text("settingsTitle"), s("Settings"));
        QCOMPARE(page.text("organisationSubtitle"), s("Demo mode"));
        QCOMPARE(page.text("serverSubtitle"), s("Build default: ") + page.screen.config().buildDefaultApiBaseUrl());
        QCOMPARE(page.text("brandTitle"), page.screen.config().brand().displayName + s("  (") +
                                              page.screen.config().brand().id + s(")"));
        QVERIFY(page.text("brandVersion").endsWith(QCoreApplication::applicationVersion()));
        QVERIFY(page.tap("settingsBack"));
        // The page is still shown while it leaves, so its going is waited for; the shell must then
        // be visible again.
        QTRY_VERIFY(!page.screen.isShown(s("settingsPage")));
        QVERIFY(page.screen.isShown(s("homeShell")));
    }

    // The server dialog opens from "Edit"; a saved address of the device's own shows in the line.
    void serverEditShowsTheOverride()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        QVERIFY(!page.text("serverSubtitle").contains(s("overridden")));
        QVERIFY(page.tap("serverEdit"));
        QTRY_VERIFY(page.screen.isOpened(s("serverDialog")));
        QVERIFY(page.type("serverAddressField", s("pos.example.test/")));
        // The button belongs to the dialog, not to the scrolling page, so there is nothing to
        // reveal.
        QVERIFY(page.screen.tap(s("serverSave")));
        QTRY_VERIFY(page.screen.isClosed(s("serverDialog")));
        QCOMPARE(page.text("serverTitle"), s("https://pos.example.test"));
        QCOMPARE(page.text("serverSubtitle"), s("Build default: ") + page.screen.config().buildDefaultApiBaseUrl() +
                                                  s("  ·  overridden on this device"));
        QCOMPARE(page.screen.toastText(), s("Server: https://pos.example.test"));
    }

    void savingTheAgentAddressConnects()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        // The starting point, with no address stored: empty field, grey dot, no test print. The
        // changes below are measured against it.
        QCOMPARE(page.text("agentField"), QString());
        QCOMPARE(page.dotLabel(), s("Disabled"));
        QCOMPARE(page.dotColour(), grey);
        QVERIFY(!page.canTestPrint());

        // "localhost" with the agent's port: stored as 127.0.0.1, the field keeps what was typed.
        const QString typed = s("localhost:") + QString::number(page.agent.port());
        QVERIFY(page.saveAgentAddress(typed));
        // The stored address equals the agent's own url although "localhost" was typed, while the
        // field is not rewritten.
        QCOMPARE(page.screen.config().agentUrl(), page.agent.url());
        QCOMPARE(page.text("agentField"), typed);
        // The link comes up over a socket, so the label is waited for. The colour, the button and
        // the hidden error line must then agree with it at once.
        QTRY_COMPARE(page.dotLabel(), s("Connected"));
        QCOMPARE(page.dotColour(), green);
        QVERIFY(page.canTestPrint());
        QVERIFY(!page.screen.isShown(s("agentError")));
        // No toast for the agent address.
        QCOMPARE(page.screen.toastText(), QString());

        // What the agent reported, as chips in its order; a device without name or code is "POS".
        QTRY_VERIFY(page.screen.isShown(s("printerChip1")));
        QCOMPARE(page.screen.find(s("printerChip0"))->property("label").toString(), s("Kitchen"));
        QCOMPARE(page.screen.find(s("printerChip1"))->property("label").toString(), s("Bar"));
        // Devices come in a reply of their own, so they get their own wait, again for the last
        // chip.
        QTRY_VERIFY(page.screen.isShown(s("deviceChip2")));
        QCOMPARE(page.screen.find(s("deviceChip0"))->property("label").toString(), s("Front till"));
        QCOMPARE(page.screen.find(s("deviceChip1"))->property("label").toString(), s("T2"));
        QCOMPARE(page.screen.find(s("deviceChip2"))->property("label").toString(), s("POS"));
    }

    void testPrintSendsTheKitchenTicket()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        QVERIFY(page.saveAgentAddress(page.agent.url()));
        // The button is enabled only once the link is up; a tap before that would print nothing.
        QTRY_VERIFY(page.canTestPrint());
        QVERIFY(page.tap("testPrint"));
        // The toast is there right after the tap, before the agent is known to have received
        // anything.
        QCOMPARE(page.screen.toastText(), s("Print sent"));
        QVERIFY(!page.screen.toastIsError());

        // The job crosses the socket, so its arrival is waited for. The count of 1 also catches a
        // job sent twice.
        QTRY_COMPARE(page.printJobs().size(), 1);
        const QByteArray ticket = "{\"orderNumber\":\"TEST\",\"lines\":[{\"qty\":1,\"name\":\"Test print\",\"total\":0}]}";
        // The ticket travels as base64 of its compact JSON bytes inside the print message.
        // Comparing dumps checks the order of the keys too, since ordered_json keeps it.
        const Json expected = {{"action", "print"},
                               {"reportDescription", "KitchenTicket"},
                               {"copies", 1},
                               {"confirmPrint", false},
                               {"businessObjectBase64", ticket.toBase64().toStdString()}};
        QCOMPARE(page.printJobs().first().dump(), expected.dump());
    }

    void stoppingTheAgentTurnsTheDotRed()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        QVERIFY(page.saveAgentAddress(page.agent.url()));
        QTRY_VERIFY(page.connected());

        // The order matters: the agent stops accepting before it drops its clients. The other way
        // round the terminal, which retries within milliseconds, could be connected again before
        // the dot is read.
        page.agent.stopListening();
        page.agent.closeClients();
        QTRY_COMPARE(page.dotColour(), red);
        QCOMPARE(page.dotLabel(), s("Disconnected"));
        QVERIFY(!page.canTestPrint());
        // Taken only to show that there is a reason. The comparison below asks for the error again
        // on each try, because a further failed retry may replace it.
        const QString lastError = page.screen.state().agent().lastError();
        QVERIFY(!lastError.isEmpty());
        QVERIFY(page.screen.isShown(s("agentError")));
        QTRY_COMPARE(page.text("agentError"), page.screen.state().agent().lastError());

        // A job started as the link drops (the button is disabled by then) says so in red.
        QMetaObject::invokeMethod(page.model(), "testPrint");
        QCOMPARE(page.screen.toastText(), s("Agent not connected"));
        QVERIFY(page.screen.toastIsError());
        QVERIFY(page.printJobs().isEmpty());
    }

    void anEmptyAgentAddressSwitchesTheLinkOff()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        // Starts from a live link, so the test shows that an empty address ends one and not only
        // that none is started.
        QVERIFY(page.saveAgentAddress(page.agent.url()));
        QTRY_VERIFY(page.canTestPrint());
        // Blanks alone count as empty: the stored address becomes an empty string.
        QVERIFY(page.saveAgentAddress(s("   ")));
        QCOMPARE(page.screen.config().agentUrl(), QString());
        // "Disabled" and grey, not "Disconnected" and red: a link switched off is no failure.
        QTRY_COMPARE(page.dotLabel(), s("Disabled"));
        QCOMPARE(page.dotColour(), grey);
        QVERIFY(!page.canTestPrint());
    }

    // The store id filters what the back office sends; saving reloads with the new filter.
    void savingTheStoreIdReloads()
    {
        // Declared before the page and so destroyed after it: the back office outlives the
        // terminal that talks to it.
        FakeBackOffice server;
        serveStore(server);
        Settings page;
        // Must come before signing in, so that the requests go to the fake back office and not to
        // the build's default address.
        page.screen.config().setApiBaseUrl(server.baseUrl());
        QVERIFY(await(page.screen.state().signIn(s("harbour"), s("sam"), s("pw"))).ok());
        page.screen.flush();
        page.open();
        QCOMPARE(page.text("organisationTitle"), s("Organisation: harbour"));
        QCOMPARE(page.text("organisationSubtitle"), s("Sam Baker"));
        // Signing in has loaded the orders once already, without a filter.
        QCOMPARE(lastOrdersStoreId(server), s("none"));

        // The blanks around the id are dropped from what is stored and sent, but stay in the field
        // as typed.
        QVERIFY(page.type("storeField", s(" store-7 ")));
        QVERIFY(page.tap("storeSave"));
        // Waiting for the toast also gives the reload time to run; the last orders request must
        // carry the new id by then.
        QTRY_COMPARE(page.screen.toastText(), s("Saved"));
        QCOMPARE(page.screen.config().storeId(), s("store-7"));
        QCOMPARE(lastOrdersStoreId(server), s("store-7"));
        QCOMPARE(page.text("storeField"), s(" store-7 "));

        // Empty: no store filter.
        QVERIFY(page.type("storeField", QString()));
        // Counted before the tap. The toast cannot tell the second save from the first, as its
        // text "Saved" may still be showing, so a new request is the sign to wait for.
        const qsizetype before = server.requestsTo(s("api/services/app/Olvento/GetOrders")).size();
        QVERIFY(page.tap("storeSave"));
        QTRY_VERIFY(server.requestsTo(s("api/services/app/Olvento/GetOrders")).size() > before);
        // The request is recorded before its reply is handled, so the reload is allowed to finish
        // before the results are read.
        QTRY_VERIFY(!page.screen.state().busy());
        QCOMPARE(page.screen.config().storeId(), QString());
        QCOMPARE(lastOrdersStoreId(server), s("none"));
    }

    // What is typed stays until "Save", whatever else changes; reopening fills the fields again.
    void fieldsKeepTheTypingUntilSaved()
    {
        Settings page;
        page.screen.startDemo();
        // Set before the page opens, because opening is what fills the fields.
        page.screen.config().setStoreId(s("north"));
        page.open();
        QCOMPARE(page.text("storeField"), s("north"));
        QVERIFY(page.type("storeField", s("south")));
        QVERIFY(page.type("agentField", s("10.0.0.9")));
        // Two changes from outside while text is unsaved: a new stored id and a new language.
        // Neither may refill the fields.
        page.screen.config().setStoreId(s("east"));
        QVERIFY(page.tap("languageChip_fa"));
        QCOMPARE(page.text("storeField"), s("south"));
        QCOMPARE(page.text("agentField"), s("10.0.0.9"));
        // Typing alone stores nothing; only the tap on the save button does.
        QCOMPARE(page.screen.config().agentUrl(), QString());

        QVERIFY(page.tap("settingsBack"));
        QTRY_VERIFY(!page.screen.isShown(s("settingsPage")));
        page.open();
        // Reopening shows what is stored: the "east" set meanwhile, not the typed "south", and no
        // agent address, as none was saved.
        QCOMPARE(page.text("storeField"), s("east"));
        QCOMPARE(page.text("agentField"), QString());
    }

    void arabicTurnsEveryScreen()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        // English is the language at the start; without this check the change below would prove
        // little.
        QVERIFY(page.screen.find(s("languageChip_en"))->property("chosen").toBool());
        QVERIFY(page.tap("languageChip_ar"));
        QCOMPARE(page.screen.config().localeCode(), s("ar"));
        QVERIFY(page.screen.root().theme()->rightToLeft());
        QVERIFY(page.screen.find(s("languageChip_ar"))->property("chosen").toBool());
        QVERIFY(!page.screen.find(s("languageChip_en"))->property("chosen").toBool());
        QCOMPARE(page.text("settingsTitle"), s("الإعدادات"));
        // Strings::t answers in the language now chosen, so this expects the Arabic label. The
        // next check makes sure that it really differs from the English one.
        QCOMPARE(page.dotLabel(), Strings::t(s("Disabled")));
        QVERIFY(page.dotLabel() != s("Disabled"));
        QCOMPARE(page.text("organisationSubtitle"), Strings::t(s("Demo mode")));
        QVERIFY(page.text("serverSubtitle").startsWith(Strings::t(s("Build default"))));

        // The page lies right to left: the back arrow at the right end.
        QQuickItem *back = page.screen.item(s("settingsBack"));
        // The left edge of the button in window coordinates. In a window 1280 wide it must lie
        // beyond 640; the wait covers the new layout.
        QTRY_VERIFY(back->mapToScene(QPointF(0, 0)).x() > page.screen.window()->width() / 2);

        // And so does the shell under it.
        QVERIFY(page.tap("settingsBack"));
        QTRY_VERIFY(!page.screen.isShown(s("settingsPage")));
        // The shell was built before the language changed, so this shows that an existing screen
        // turns round as well.
        QVERIFY(page.screen.item(s("tab0"))->property("mirrored").toBool());
        QObject *model = page.screen.find(s("shellTabs"))->property("model").value<QObject *>();
        QString label;
        // The label is asked from the model behind the tabs, through the meta-object, as its type
        // is not known here.
        QMetaObject::invokeMethod(model, "tabLabel", Q_RETURN_ARG(QString, label), Q_ARG(int, 0));
        QCOMPARE(label, s("القائمة"));
    }

    // The log folder is on the page; "Copy diagnostics", pressed as a screen reader presses it, puts
    // the diagnostics on the clipboard and says so, in the operator's language.
    void copyDiagnosticsByItsAccessibleAction()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        QVERIFY(page.tap("languageChip_fa"));
        page.reveal("copyDiagnostics");
        // The folder of the log file in use or, when no file is written, the default one. Both
        // sides depend on the logging state of this process.
        QCOMPARE(page.text("logFolder"), QDir::toNativeSeparators(Logging::filePath().isEmpty()
                                                                      ? Logging::defaultFolder()
                                                                      : QFileInfo(Logging::filePath()).absolutePath()));
        // Emptied first, so that the text found later can only come from this press.
        QGuiApplication::clipboard()->clear();
        QAccessible::setActive(true);
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(page.screen.item(s("copyDiagnostics")));
        QVERIFY(button && button->actionInterface());
        QCOMPARE(button->text(QAccessible::Name), Strings::t(s("Copy diagnostics")));
        // Goes through the accessibility interface and not the mouse, so it works only if the
        // control itself offers a press action.
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QAccessible::setActive(false);
        // The diagnostics keep their English labels although the page is in Farsi; only the toast
        // and the button's name are translated.
        QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(s("Version: ")));
        QVERIFY(QGuiApplication::clipboard()->text().contains(s("cfg.locale = fa")));
        QTRY_COMPARE(page.screen.toastText(), s("اطلاعات عیب\u200Cیابی کپی شد"));
    }

    // Every control a screen reader can reach on the page has a name and can be pressed.
    void everyControlHasANameAndAnAction()
    {
        Settings page;
        page.screen.startDemo();
        page.open();
        // Connected first, so that the chips exist and the test print button is enabled when the
        // page is walked.
        QVERIFY(page.saveAgentAddress(page.agent.url()));
        QTRY_VERIFY(page.screen.isShown(s("deviceChip2")));
        QAccessible::setActive(true);
        page.screen.flush();

        QStringList unnamed;
        // Counted so that a walk which finds nothing cannot pass: 1 back + 1 edit + 2 saves + 1
        // test print + 3 languages + 1 copy = 9.
        int pressable = 0;
        // Walks the tree of items level by level: each item taken from the front puts its children
        // at the end.
        QList<QQuickItem *> queue{page.screen.item(s("settingsPage"))};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            // Children are queued before the item is judged, because a plain container without a
            // role of its own can hold controls. Those of a hidden item drop out by themselves, as
            // isVisible takes the parents into account.
            queue.append(item->childItems());
            if (!item->isVisible())
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
            if (!accessible)
                continue;
            // A text field needs a name even when it offers no press action; it is then left out
            // of the count.
            const bool editable = accessible->role() == QAccessible::EditableText;
            QAccessibleActionInterface *actions = accessible->actionInterface();
            const bool presses = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
            if (!editable && !presses)
                continue;
            if (presses)
                ++pressable;
            // Class and object name go into the list, so that a failure says which control has no
            // name.
            if (accessible->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(' ') + item->objectName();
        }
        // Switched off before the checks: a failing one returns at once and would leave
        // accessibility on for the tests that follow.
        QAccessible::setActive(false);
        // Back, Edit, two saves, test print, three languages and "Copy diagnostics" at least.
        QVERIFY2(pressable >= 9, qPrintable(QString::number(pressable)));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(s(", "))));
    }
};

// Creates a full GUI application, which the window, the clipboard and the accessibility calls
// need.
QTEST_MAIN(TestSettingsScreens)
#include "tst_settings_screens.moc"
