// Renders chosen screens of the terminal to PNG files for people to look at: every screen in
// English and Farsi (or the languages given), at a narrow and two wide window sizes. It asserts
// nothing.
//
//   screenshots [--out <folder>] [--only <name-part>] [--locales <codes>] [--sizes <WxH,...>]
//
// Run it under a real X server (xvfb-run): offscreen rendering drops the backgrounds of elevated
// Material controls.

#include "app/app_root.h"
#include "domain/pricing.h"
#include "state/app_state.h"
#include "state/journal_folder.h"
#include "ui/sales/basket_model.h"

#include <QCommandLineParser>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <functional>

namespace {

// Runs an event loop for a fixed time, so that bindings, animations, timers and network replies go
// on while the caller waits. It does not check that anything has finished; the times given by the
// callers have to be long enough for the step before. The default is the longer pause taken just
// before a picture.
void settle(int milliseconds = 450)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Finds an object of the screens by objectName: items by the visual tree, and the plain objects
// (models, popups) declared inside them.
QObject *find(QQuickWindow *window, const char *name)
{
    // Breadth first from the window's content, so of several objects with one name the one nearest
    // the top is found. Names are matched exactly, and the result is null if nothing matches,
    // which the callers test because a page or popup may not be there.
    const QString wanted = QString::fromLatin1(name);
    QList<QQuickItem *> queue{window->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == wanted)
            return item;
        // Only the direct children of the item are searched. Child items come up later through the
        // queue, and the objects declared inside them are looked at then, so a deep search here
        // would visit the same objects again and upset the nearest-first order.
        if (QObject *child = item->findChild<QObject *>(wanted, Qt::FindDirectChildrenOnly))
            return child;
        queue.append(item->childItems());
    }
    return nullptr;
}

// Turns the state's own start into a task that QCoro::waitFor() can block on. The state pointer
// must stay valid until the task is done, which holds because inSession() waits for it at once.
QCoro::Task<void> startDemo(AppState *state)
{
    co_await state->startDemo();
}

// One recipe for a picture. main() runs it once for each language and size, each time on a new
// AppRoot, so a recipe may change settings, basket and journal freely but can't count on anything
// an earlier one did.
struct Screen
{
    // Part of the file name and the text that --only is matched against. It has to be unique in
    // the list, or the later picture would overwrite the earlier one.
    QString name;
    // Brings the terminal to the screen from a fresh sign-in screen.
    std::function<void(AppRoot &)> open;
};

// Starts the demo only while nobody is signed in, so it can be called again by each helper that
// needs a session. A recipe that has signed in to a server first keeps that session.
void inSession(AppRoot &root)
{
    if (root.state()->mode() == SessionMode::signedOut)
        QCoro::waitFor(startDemo(root.state()));
    // Gives the shell time to replace the sign-in screen before objects inside it are looked up.
    settle(200);
}

// The tabs are 0 for the menu, 1 for orders, 2 for tables and 3 for management. It returns as soon
// as the property is set; a caller that looks for something on the new tab settles first where it
// needs to.
void showTab(AppRoot &root, int index)
{
    inSession(root);
    if (QObject *tab = find(root.window(), "shellTab"))
        tab->setProperty("index", index);
}

// Opens a full page of the screen module (its path under the module) above the shell.
QObject *pushPage(AppRoot &root, const QString &path, const QVariantMap &properties = {})
{
    inSession(root);
    QVariant page;
    // The window's pushPage is a QML function with untyped parameters, so the return value and the
    // arguments all have to travel as QVariant; other types would not match its signature. The
    // call runs on the same thread and is direct, so the page is filled in when it returns. The
    // last argument is left undefined.
    QMetaObject::invokeMethod(root.window(), "pushPage", Q_RETURN_ARG(QVariant, page),
                              Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/Olvento/") + path)),
                              Q_ARG(QVariant, properties), Q_ARG(QVariant, QVariant()));
    // The page slides in over the shell, and a picture or a tap in the middle of that would catch
    // it half way.
    settle(350);
    // Null if the call failed or did not return an object, so the callers check before using it.
    return page.value<QObject *>();
}

// Opens one of the full pages of the sales area above the shell, as the sales screen does.
QObject *pushSalesPage(AppRoot &root, const char *file, const QVariantMap &properties = {})
{
    return pushPage(root, QStringLiteral("sales/") + QString::fromLatin1(file), properties);
}

// Returns a copy of the product. An unknown id ends the whole run through qFatal(), since a basket
// without it would give a misleading picture. The demo must have started, because the catalogue is
// searched as it is at that moment.
Product demoProduct(AppRoot &root, const char *id)
{
    for (const Product &product : root.state()->catalog().products) {
        if (product.id == QLatin1String(id))
            return product;
    }
    qFatal("No product %s in the demo menu", id);
}

// A large Margherita with stuffed crust, a garlic bread, a cheesecake and two colas: 24.00.
void fillBasket(AppRoot &root)
{
    // The session comes first: the products below are taken from the catalogue that the demo
    // loads.
    inSession(root);
    const PricingEngine engine;
    ItemSelection pizza(demoProduct(root, "margherita"));
    pizza.sizeId = QStringLiteral("l");
    // The add-on is picked by position: the fourth of the first group, which is the stuffed crust.
    // Changing the order of the demo menu's groups or add-ons would change the pizza and with it
    // the 24.00 that the checkout pictures build on.
    engine.toggle(pizza, pizza.product.groups.at(0), pizza.product.groups.at(0).addons.at(3));
    Cart &cart = root.state()->cart();
    cart.add(pizza);
    cart.add(ItemSelection(demoProduct(root, "garlicbread")));
    cart.add(ItemSelection(demoProduct(root, "cheesecake")));
    cart.add(ItemSelection(demoProduct(root, "coke")));
    cart.add(ItemSelection(demoProduct(root, "coke")));
}

// Opens the details and hands back their model, through which the recipes choose sizes and add-ons
// without needing to know where the buttons are. Null if the page could not be opened or has no
// such model.
QObject *openDetails(AppRoot &root, const char *productId)
{
    QObject *page = pushSalesPage(
        root, "ItemDetailsPage.qml",
        {{QStringLiteral("productId"), QString::fromLatin1(productId)}, {QStringLiteral("service"), 0}});
    return page ? page->findChild<QObject *>(QStringLiteral("itemDetailsModel")) : nullptr;
}

// The basket is filled before the page opens, so the checkout starts with the 24.00 already in it.
// The result is the page's model, or null if the page or the model is missing.
QObject *openCheckout(AppRoot &root)
{
    fillBasket(root);
    QObject *page = pushPage(root, QStringLiteral("checkout/CheckoutPage.qml"));
    return page ? page->findChild<QObject *>(QStringLiteral("checkoutModel")) : nullptr;
}

// A local agent that takes card payments and never answers them, so the checkout keeps waiting.
QString silentAgentUrl()
{
    // Created on the first call and kept for the whole run, because many terminals are started one
    // after another and all can use the same server. qApp owns it. Port 0 lets the system pick a
    // free port, so a run doesn't clash with a real agent or another run.
    static QWebSocketServer *server = [] {
        auto *s = new QWebSocketServer(QStringLiteral("agent"), QWebSocketServer::NonSecureMode, qApp);
        if (!s->listen(QHostAddress::LocalHost, 0))
            qFatal("The stand-in agent cannot listen");
        QObject::connect(s, &QWebSocketServer::newConnection, s, [s] {
            // One signal may stand for several waiting clients, so they are taken until none is
            // left. The caller of nextPendingConnection() owns the socket it gets; giving it to
            // the server as a child keeps the connection open and frees it with the server. No
            // message handler is connected, hence the silence.
            while (QWebSocket *client = s->nextPendingConnection())
                client->setParent(s);
        });
        return s;
    }();
    return QStringLiteral("ws://127.0.0.1:%1").arg(server->serverPort());
}

// A stand-in back office for the floor-plan pictures: it signs anyone in and serves an empty menu,
// two orders and seven tables on two floors (the terrace first). Its address, once listening.
QString floorPlanServerUrl()
{
    // Started on the first call and shared by the later ones, as with the agents. The handlers
    // hold no state and ignore what is sent to them, so several terminals can sign in one after
    // another and see the same data.
    static QHttpServer *server = [] {
        auto *s = new QHttpServer(qApp);
        // Wraps a result the way the replies are expected: the data under "result" beside a
        // success flag and a null error. Each route captures it by value, since this lambda is
        // gone once the server has been set up while the handlers are called long after.
        const auto envelope = [](const QJsonValue &result) {
            return QHttpServerResponse(QJsonObject{{QStringLiteral("result"), result},
                                                   {QStringLiteral("success"), true},
                                                   {QStringLiteral("error"), QJsonValue()},
                                                   {QStringLiteral("__abp"), true}});
        };
        s->route(QStringLiteral("/api/services/app/Account/IsTenantAvailable"), [envelope] {
            return envelope(QJsonObject{{QStringLiteral("state"), 1}, {QStringLiteral("tenantId"), 7}});
        });
        s->route(QStringLiteral("/api/TokenAuth/Authenticate"), [envelope] {
            return envelope(QJsonObject{{QStringLiteral("accessToken"), QStringLiteral("token")},
                                        {QStringLiteral("userId"), 3},
                                        {QStringLiteral("expireInSeconds"), 3600}});
        });
        s->route(QStringLiteral("/api/services/app/Session/GetCurrentLoginInformations"), [envelope] {
            return envelope(QJsonObject{
                {QStringLiteral("user"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Sam")},
                                                     {QStringLiteral("surname"), QStringLiteral("Baker")}}},
                {QStringLiteral("tenant"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Harbour Grill")}}}});
        });
        s->route(QStringLiteral("/api/services/app/Olvento/GetCatalog"), [envelope] {
            return envelope(QJsonObject{{QStringLiteral("categories"), QJsonArray()},
                                        {QStringLiteral("products"), QJsonArray()}});
        });
        s->route(QStringLiteral("/api/services/app/Olvento/GetOrders"), [envelope] {
            // The first order belongs to table P2 and its total of 31.2 is the amount that the
            // floor plan below shows open for P2, so the orders picture and the tables picture
            // agree.
            return envelope(QJsonDocument::fromJson(R"({"items": [
                {"id": "o-2", "receiptNumber": 2207, "source": "Kiosk", "type": 3, "contactName": "Table P2",
                 "total": 31.2, "statusName": "accepted", "paymentMethodTitle": "Unpaid"},
                {"id": "o-1", "receiptNumber": 2206, "source": "Local", "type": 2, "contactName": "Ben Ashworth",
                 "contactPhone": "07700 900410", "total": 9.5, "statusName": "pending", "paymentMethodTitle": "Cash"}
            ]})").object());
        });
        s->route(QStringLiteral("/api/services/app/Olvento/GetFloorPlan"), [envelope] {
            // Positions are shares of the floor area. p3 at x = 1.0 and g2 at y = 1.0 sit right at
            // the edges, and the two stools are close together at the bottom right, so the
            // pictures show how crowded and outlying blocks are placed. The g tables name no
            // floor.
            return envelope(QJsonDocument::fromJson(R"({"tables": [
                {"id": "p1", "name": "P1", "seats": 2, "state": "free", "x": 0.05, "y": 0.1, "shape": "round", "floor": "Terrace"},
                {"id": "p2", "name": "P2", "seats": 4, "state": "busy", "x": 0.3, "y": 0.1, "shape": "square", "floor": "Terrace", "openTotal": 31.2},
                {"id": "p3", "name": "P3", "seats": 8, "state": "reserved", "x": 1.0, "y": 0.1, "shape": "long", "floor": "Terrace"},
                {"id": "g1", "name": "G1", "seats": 4, "state": "free", "x": 0.05, "y": 0.6, "shape": "square"},
                {"id": "g2", "name": "G2", "seats": 6, "state": "busy", "x": 0.3, "y": 1.0, "shape": "long", "openTotal": 80},
                {"id": "g3", "name": "G3", "seats": 1, "state": "busy", "x": 0.95, "y": 0.95, "shape": "stool", "openTotal": 4.5},
                {"id": "g4", "name": "G4", "seats": 1, "state": "free", "x": 0.85, "y": 0.95, "shape": "stool"}
            ]})").object());
        });
        if (!s->listen(QHostAddress::LocalHost, 0))
            qFatal("The stand-in back office cannot listen");
        return s;
    }();
    // The port was chosen by the system, so it can be asked for only after listening has begun.
    // This server listens once, which makes the first port the right one.
    return QStringLiteral("http://127.0.0.1:%1").arg(server->serverPorts().first());
}

// A task for QCoro::waitFor(), like startDemo(). The names and the password don't matter to the
// local server, which accepts any of them.
QCoro::Task<void> signIn(AppState *state)
{
    co_await state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("secret"));
}

// Signed in to the stand-in back office, on the given tab.
void backOfficeTab(AppRoot &root, int index)
{
    // Set before signing in, as the sign-in request is sent to this address. After it showTab()
    // finds a session in place and does not start the demo over it.
    root.config()->setApiBaseUrl(floorPlanServerUrl());
    QCoro::waitFor(signIn(root.state()));
    settle(200);
    showTab(root, index);
}

// The orders tab with the viewer open on the order of a row.
void ordersViewer(AppRoot &root, int row)
{
    showTab(root, 1);
    // The page needs a moment after the tab change to exist and to fill its list; openOrder works
    // on a row of that list.
    settle(150);
    if (QObject *page = find(root.window(), "ordersPage"))
        QMetaObject::invokeMethod(page, "openOrder", Q_ARG(QVariant, row));
}

// The sales screen with a basket of a few lines: a configured pizza, two of a side, a drink with a
// note, a table, a customer, a discount and tips.
void salesWithBasket(AppRoot &root)
{
    showTab(root, 0);
    AppState &state = *root.state();
    // Looks the product up in the loaded catalogue and returns a copy. An unknown id gives an
    // empty product here, where demoProduct() would end the run.
    const auto productOf = [&state](const char *id) {
        for (const Product &product : state.catalog().products) {
            if (product.id == QLatin1String(id))
                return product;
        }
        return Product();
    };
    Cart &cart = state.cart();
    ItemSelection pizza(productOf("pepperoni"));
    pizza.sizeId = QStringLiteral("l");
    // The two extras are found by their ids wherever they are in the groups, so this pizza does
    // not depend on the order of the menu as the one in fillBasket() does.
    for (const AddonGroup &group : pizza.product.groups) {
        for (const Addon &addon : group.addons) {
            // The cart's own engine does the toggling, so the selection follows the same pricing
            // rules as the cart it is about to join.
            if (addon.id == QLatin1String("stuffed") || addon.id == QLatin1String("mushroom"))
                cart.engine().toggle(pizza, group, addon);
        }
    }
    cart.add(pizza);
    cart.add(ItemSelection(productOf("chips")));
    cart.add(ItemSelection(productOf("chips")));
    ItemSelection cola(productOf("coke"));
    // The note is set before the line is added, while the selection is still in the recipe's
    // hands.
    cola.note = QStringLiteral("No ice");
    cart.add(cola);
    cart.selectTable(QStringLiteral("T4"));
    cart.setCustomer(QStringLiteral("Eleanor Whitcombe"), QStringLiteral("07700 900142"), QString());
    // In order: a discount of 12.5, no extra charge, no order note and tips of 2.0. An absent
    // value is passed as nullopt and not as zero.
    cart.setAdjustments(12.5, std::nullopt, std::nullopt, 2.0);
}

// A local agent that reports two printers and three point-of-sale devices as soon as it is asked.
QString reportingAgentUrl()
{
    // Same set-up as the silent agent but a server of its own, since the two must behave
    // differently and one run may use both.
    static QWebSocketServer *server = [] {
        auto *s = new QWebSocketServer(QStringLiteral("agent"), QWebSocketServer::NonSecureMode, qApp);
        if (!s->listen(QHostAddress::LocalHost, 0))
            qFatal("The stand-in agent cannot listen");
        QObject::connect(s, &QWebSocketServer::newConnection, s, [s] {
            while (QWebSocket *client = s->nextPendingConnection()) {
                client->setParent(s);
                QObject::connect(client, &QWebSocket::textMessageReceived, client, [client](const QString &text) {
                    // The request is recognised by a word in its text, without parsing it.
                    // Anything else gets no answer. The reply is sent on the same socket, and the
                    // socket is also the context object, so the handler goes away with the
                    // connection.
                    if (text.contains(QStringLiteral("getprinters")))
                        client->sendTextMessage(QStringLiteral(
                            R"({"action":"printers","printers":[{"name":"Kitchen"},{"name":"Front counter"}]})"));
                    else if (text.contains(QStringLiteral("pos.devices")))
                        client->sendTextMessage(QStringLiteral(
                            R"({"action":"pos.devices","devices":[{"name":"Till 1","code":"T1"},{"code":"T2"},{}]})"));
                });
            }
        });
        return s;
    }();
    return QStringLiteral("ws://127.0.0.1:%1").arg(server->serverPort());
}

// Waits a moment for the agent link to reach a state.
void awaitAgent(AppRoot &root, AgentState wanted)
{
    // Looks every 50 ms and gives up after 60 rounds, about three seconds. It returns in the same
    // way whether or not the state was reached, so the picture is then taken of whatever the link
    // shows.
    for (int i = 0; i < 60 && root.state()->agent().state() != wanted; ++i)
        settle(50);
}

// Looked up anew on each call, because the page belongs to the terminal of the current picture and
// is gone with it.
QObject *salesPage(AppRoot &root)
{
    return find(root.window(), "salesPage");
}

// Leaves orders in the demo's journal as an earlier run would have: a card payment without its
// order, an order waiting to be sent, one the server refused after payment and one it may have.
void seedQueue(AppRoot &root)
{
    // Builds a one-line takeaway order whose total is quantity times unit price: 2 at 11.75 gives
    // 23.50, the same amount as the card payment recorded with it below. Payments that state an
    // amount have to be kept in step with these numbers by hand.
    const auto draftOf = [](const QString &name, int qty, double unitPrice, bool paid, const QString &method) {
        OrderDraft draft;
        draft.service = ServiceType::takeaway;
        OrderDraftLine line;
        line.name = name;
        line.qty = qty;
        line.unitPrice = unitPrice;
        draft.lines = {line};
        draft.total = qty * unitPrice;
        draft.paid = paid;
        draft.paymentMethod = method;
        return draft;
    };
    const QString card = QStringLiteral("Card");
    const QString unpaid = QStringLiteral("Unpaid");
    OrderJournal journal;
    // Must run before the demo starts, which then finds these entries as left over from before.
    // The callers therefore seed first and show the tab after it. The folder is the temporary one
    // set by main(), so no real orders are touched.
    journal.open(root.state()->journalFolder(), OrderJournal::demoFileName());
    journal.add(EntryState::approved, draftOf(QStringLiteral("Pepperoni"), 2, 11.75, true, card),
                Json(), Json(), JournalPayment{card, true, 23.5, std::nullopt});
    journal.add(EntryState::queued, draftOf(QStringLiteral("Chips"), 3, 2.8, false, unpaid), Json(),
                Json(), JournalPayment{unpaid, false, std::nullopt, std::nullopt});
    // The entry is added as queued and then moved on, because setState() is what takes the error
    // text. add() returns an optional id; if nothing was stored there is no entry to move and the
    // step is skipped.
    if (const auto id = journal.add(EntryState::queued, draftOf(QStringLiteral("Family Deal"), 1, 29.9, true, card),
                                    Json(), Json(),
                                    JournalPayment{card, true, 29.9, std::nullopt}))
        journal.setState(*id, EntryState::rejected, QStringLiteral("The order could not be saved.\nDatabase busy"));
    if (const auto id = journal.add(EntryState::queued, draftOf(QStringLiteral("Margherita"), 1, 9.5, false, unpaid),
                                    Json(), Json(),
                                    JournalPayment{unpaid, false, std::nullopt, std::nullopt}))
        journal.setState(*id, EntryState::uncertain, QStringLiteral("The server did not answer within 30 seconds."));
    // Closed before the demo gets to work on the same file.
    journal.close();

    // An order kept for the server the terminal worked with before: shown with that server.
    const QString oldServer = QStringLiteral("https://pos.oldgrill.example");
    const QString oldFile = OrderJournal::fileNameFor(oldServer, QStringLiteral("harbour"));
    // The file name is derived from the server and the account, and remember() notes both for that
    // file, so that the queue can say where the order was meant to go. The order itself is written
    // to the file separately below.
    JournalFolder folder;
    folder.setFolder(root.state()->journalFolder());
    folder.remember(oldFile, oldServer, QStringLiteral("harbour"));
    OrderJournal other;
    other.open(root.state()->journalFolder(), oldFile);
    other.add(EntryState::queued, draftOf(QStringLiteral("Garlic Bread"), 2, 4.5, true, QStringLiteral("Cash")), Json(),
              Json(), JournalPayment{QStringLiteral("Cash"), true, std::nullopt, std::nullopt});
    other.close();
}

// A demo journal that cannot be read: it is moved aside when the demo starts.
void damageDemoJournal(AppRoot &root)
{
    // In a fresh temporary folder the journal folder does not exist yet, and opening a file for
    // writing does not create it.
    QDir().mkpath(root.state()->journalFolder());
    QFile file(QDir(root.state()->journalFolder()).filePath(OrderJournal::demoFileName()));
    // 8192 times the same byte: a file that exists and isn't empty but holds no journal. An empty
    // or missing file would not do, as it could pass for a first start.
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(8192, '\x07'));
}

// The demo over a journal that had to be moved aside, its notice answered "Later".
void journalNoticeLater(AppRoot &root)
{
    // The damage has to be there before showTab() starts the demo, since that is when the journal
    // is opened and found unreadable.
    damageDemoJournal(root);
    showTab(root, 0);
    // The notice is opened by the terminal itself, some time after the start. Looking for it at
    // once could miss it, and it would then cover the picture.
    settle(300);
    if (QObject *notice = find(root.window(), "journalNotice"))
        QMetaObject::invokeMethod(notice, "close");
    settle(300);
}

// The shell over a seeded journal, with the prompt about the payment from before answered "Later".
void shellWithQueue(AppRoot &root)
{
    // Seeded before showTab() for the same reason as in journalNoticeLater(): the journal is read
    // when the demo starts.
    seedQueue(root);
    showTab(root, 0);
    settle(300);
    // Closing the prompt stands for the answer "Later". It leaves the entries in the journal, so
    // the header still shows them as waiting.
    if (QObject *prompt = find(root.window(), "paidPrompt"))
        QMetaObject::invokeMethod(prompt, "close");
}

QObject *openQueue(AppRoot &root)
{
    shellWithQueue(root);
    // Lets the closed prompt fade away before the queue page is opened over the shell.
    settle(300);
    if (QObject *shell = find(root.window(), "homeShell"))
        QMetaObject::invokeMethod(shell, "openQueue");
    settle(350);
    // Returns the page so that recipes can call its own functions, or null if it did not open.
    return find(root.window(), "queuePage");
}

// The "Management" tab on one of its six tabs.
void managementTab(AppRoot &root, int tab)
{
    // The management page must be there before its model can be found, hence the pause after the
    // change of tab. Setting the model's property switches the inner tab as a tap on it would.
    showTab(root, 3);
    settle(200);
    if (QObject *model = find(root.window(), "managementModel"))
        model->setProperty("tab", tab);
}

// A module of the management screen opened as its tile opens it.
void openModule(AppRoot &root, const char *moduleId)
{
    // Starts from the first management tab and calls the page's own open(), so the module gets the
    // same preparation as from its tile. The wait afterwards is long enough for recipes to look
    // for rows and buttons of the module at once.
    managementTab(root, 0);
    if (QObject *page = find(root.window(), "managementPage"))
        QMetaObject::invokeMethod(page, "open", Q_ARG(QVariant, QString::fromLatin1(moduleId)));
    settle(400);
}

// The recipes are run in this order and each starts from a signed-out terminal. Most of them first
// call a helper that gets into a session and then go through object names and QML functions; a
// name that is not found is mostly passed over, so the picture then shows the state reached so
// far. To add a picture, append an entry with a new name.
QList<Screen> screens()
{
    return {
        {QStringLiteral("login"), [](AppRoot &) {}},
        {QStringLiteral("login-server-dialog"),
         [](AppRoot &root) {
             // No session is started here, as the dialog belongs to the sign-in page.
             if (QObject *page = find(root.window(), "loginPage"))
                 QMetaObject::invokeMethod(page, "openServerDialog");
         }},
        {QStringLiteral("shell-menu"), [](AppRoot &root) { showTab(root, 0); }},
        {QStringLiteral("shell-orders"), [](AppRoot &root) { showTab(root, 1); }},
        {QStringLiteral("shell-tables"), [](AppRoot &root) { showTab(root, 2); }},
        {QStringLiteral("shell-management"), [](AppRoot &root) { showTab(root, 3); }},
        // An accepted delivery with a note, changes on a line and three buttons; a pending one.
        {QStringLiteral("orders-viewer"), [](AppRoot &root) { ordersViewer(root, 0); }},
        {QStringLiteral("orders-viewer-pending"), [](AppRoot &root) { ordersViewer(root, 1); }},
        {QStringLiteral("orders-open-delivery"),
         [](AppRoot &root) {
             showTab(root, 1);
             if (QObject *model = find(root.window(), "ordersModel")) {
                 // Both filters are applied to the one model, so the list shows only what passes
                 // the service filter and is still open as well.
                 QMetaObject::invokeMethod(model, "toggleService", Q_ARG(int, 0));
                 model->setProperty("openOnly", true);
             }
         }},
        // A source with nothing open left: the empty state under the filter bar.
        {QStringLiteral("orders-empty"),
         [](AppRoot &root) {
             showTab(root, 1);
             if (QObject *model = find(root.window(), "ordersModel")) {
                 QMetaObject::invokeMethod(model, "selectSource", Q_ARG(QString, QStringLiteral("UberEats")));
                 model->setProperty("openOnly", true);
             }
         }},
        {QStringLiteral("orders-backoffice"), [](AppRoot &root) { backOfficeTab(root, 1); }},
        {QStringLiteral("tables-backoffice"), [](AppRoot &root) { backOfficeTab(root, 2); }},
        {QStringLiteral("sales-menu"), salesWithBasket},
        {QStringLiteral("sales-search"),
         [](AppRoot &root) {
             salesWithBasket(root);
             // The basket is filled first, so a wide picture shows the search results beside a
             // basket in use.
             if (QObject *model = find(root.window(), "salesModel"))
                 model->setProperty("query", QStringLiteral("chi"));
         }},
        {QStringLiteral("sales-customer"),
         [](AppRoot &root) {
             salesWithBasket(root);
             QMetaObject::invokeMethod(salesPage(root), "editCustomer");
         }},
        {QStringLiteral("sales-amount-dialog"),
         [](AppRoot &root) {
             salesWithBasket(root);
             // The enum is passed as an int inside a QVariant, since the QML function knows
             // nothing of the C++ type.
             QMetaObject::invokeMethod(salesPage(root), "askAmount",
                                       Q_ARG(QVariant, static_cast<int>(BasketModel::Amount::Discount)));
         }},
        {QStringLiteral("sales-note-dialog"),
         [](AppRoot &root) {
             salesWithBasket(root);
             QMetaObject::invokeMethod(salesPage(root), "editNote");
         }},
        {QStringLiteral("sales-basket-sheet"),
         [](AppRoot &root) {
             // The sheet belongs to the narrow layout; at a wide size this shows the side basket.
             salesWithBasket(root);
             QMetaObject::invokeMethod(salesPage(root), "openBasket");
         }},
        // Every sums row at once: subtotal, discount, extra and tips above the total, a saved note.
        {QStringLiteral("sales-basket-sums"),
         [](AppRoot &root) {
             salesWithBasket(root);
             // Replaces the adjustments made by salesWithBasket(). All four values are given
             // again, the discount and the tips unchanged, because the call sets them together.
             root.state()->cart().setAdjustments(12.5, 3.0, QStringLiteral("Ring the bell twice"), 2.0);
             QMetaObject::invokeMethod(salesPage(root), "openBasket");
         }},
        // The password asked again over the sales screen, its basket kept.
        {QStringLiteral("session-expired"),
         [](AppRoot &root) {
             salesWithBasket(root);
             // Opens the dialog by hand. Waiting for a real session to run out would take too
             // long, and the demo has none on a server.
             if (QObject *dialog = find(root.window(), "sessionRenewalDialog"))
                 QMetaObject::invokeMethod(dialog, "ask");
         }},
        {QStringLiteral("shell-operator-menu"),
         [](AppRoot &root) {
             showTab(root, 0);
             if (QObject *menu = find(root.window(), "operatorMenu"))
                 QMetaObject::invokeMethod(menu, "open");
         }},
        {QStringLiteral("details-pizza"),
         [](AppRoot &root) {
             QObject *model = openDetails(root, "margherita");
             if (!model)
                 return;
             // The arguments below are positions: first the group, then the add-on in it, and for
             // step() the change in quantity as the third. They depend on the order of the demo
             // menu, and the notes at the line ends say what they are meant to hit.
             QMetaObject::invokeMethod(model, "selectSize", Q_ARG(QString, QStringLiteral("m")));
             QMetaObject::invokeMethod(model, "tap", Q_ARG(int, 0), Q_ARG(int, 3)); // stuffed crust
             QMetaObject::invokeMethod(model, "tap", Q_ARG(int, 2), Q_ARG(int, 0)); // mushrooms
             // Extra cheese twice over.
             QMetaObject::invokeMethod(model, "step", Q_ARG(int, 2), Q_ARG(int, 6), Q_ARG(int, 1));
             QMetaObject::invokeMethod(model, "tap", Q_ARG(int, 3), Q_ARG(int, 0)); // garlic dip
             QMetaObject::invokeMethod(model, "step", Q_ARG(int, 3), Q_ARG(int, 0), Q_ARG(int, 1));
         }},
        {QStringLiteral("details-missing-group"),
         [](AppRoot &root) {
             // Tries to add the burger straight after the page has opened, with nothing chosen, so
             // the page has to point out the group that still needs a choice.
             if (QObject *model = openDetails(root, "classicburger"))
                 QMetaObject::invokeMethod(model, "add", Q_ARG(QString, QString()));
         }},
        {QStringLiteral("checkout-cash-change"),
         [](AppRoot &root) {
             QObject *model = openCheckout(root);
             if (!model)
                 return;
             // Method 0 is cash. The two notes make 20 + 5 = 25 against a basket of 24.00, which
             // leaves 1.00 of change to show.
             model->setProperty("method", 0);
             QMetaObject::invokeMethod(model, "addCash", Q_ARG(double, 20));
             QMetaObject::invokeMethod(model, "addCash", Q_ARG(double, 5));
         }},
        // A basket with a discount, an extra charge and tips: the items panel adds up to the total.
        {QStringLiteral("checkout-sums"),
         [](AppRoot &root) {
             // openCheckout() is not used, because it would open the page right after filling the
             // basket. Here the adjustments are in the cart before the page first reads it.
             fillBasket(root);
             root.state()->cart().setAdjustments(10.0, 2.0, std::nullopt, 1.5);
             pushPage(root, QStringLiteral("checkout/CheckoutPage.qml"));
         }},
        {QStringLiteral("checkout-split-n"),
         [](AppRoot &root) {
             QObject *model = openCheckout(root);
             if (!model)
                 return;
             // Dividing 24.00 by three gives shares of 8.00 each. The number goes in as text, as
             // typed by the operator, and the shares dialog is opened on the result.
             QMetaObject::invokeMethod(model, "divideByText", Q_ARG(QString, QStringLiteral("3")));
             if (QObject *dialog = find(root.window(), "sharesDialog"))
                 QMetaObject::invokeMethod(dialog, "ask");
         }},
        {QStringLiteral("checkout-card-agent"),
         [](AppRoot &root) {
             // main() has switched the agent off, so it is turned on here, before the checkout is
             // opened, to give the link time to come up.
             root.config()->setAgentUrl(silentAgentUrl());
             QObject *model = openCheckout(root);
             // Waits up to 40 times 50 ms, two seconds. Paying by card without a connected agent
             // takes the manual way, shown by checkout-card-manual, so pay() is called only after
             // this wait. The agent never answers, which holds the page in its waiting state.
             for (int i = 0; i < 40 && root.state()->agent().state() != AgentState::connected; ++i)
                 settle(50);
             if (model)
                 QMetaObject::invokeMethod(model, "pay");
         }},
        // A bill divided in three, the first share paid in cash: the second is due.
        {QStringLiteral("checkout-split-share-2"),
         [](AppRoot &root) {
             QObject *model = openCheckout(root);
             if (!model)
                 return;
             // The order matters. The bill is divided first, so that "exact" fills in one share of
             // 8.00 and not the whole 24.00. Paying then settles the first share, and the change
             // to the other method applies to the second one.
             QMetaObject::invokeMethod(model, "divideByText", Q_ARG(QString, QStringLiteral("3")));
             model->setProperty("method", 0);
             QMetaObject::invokeMethod(model, "exact");
             QMetaObject::invokeMethod(model, "pay");
             model->setProperty("method", 1);
          }},
        // Split by item: three guests, every line but one cola given out, Guest 3 selected.
        {QStringLiteral("checkout-split-by-item"),
         [](AppRoot &root) {
             if (!openCheckout(root))
                 return;
             // The model sits inside the dialog, so it can be reached only through it. If either
             // is missing the recipe stops with the plain checkout page.
             QObject *dialog = find(root.window(), "itemSplitDialog");
             QObject *split = dialog ? dialog->findChild<QObject *>(QStringLiteral("itemSplitModel")) : nullptr;
             if (!split)
                 return;
             QMetaObject::invokeMethod(dialog, "ask");
             QMetaObject::invokeMethod(split, "addGuest");
             const QList<QPair<int, int>> taps{{0, 0}, {1, 1}, {1, 2}, {2, 3}};
             for (const auto &[guest, line] : taps) {
                 split->setProperty("selectedGuest", guest);
                 QMetaObject::invokeMethod(split, "giveOne", Q_ARG(int, line));
             }
         }},
        {QStringLiteral("reports"), [](AppRoot &root) { pushPage(root, QStringLiteral("reports/ReportsPage.qml")); }},
        {QStringLiteral("reports-empty"),
         [](AppRoot &root) {
             inSession(root);
             // Emptied after the demo has loaded its own orders and before the page opens, so the
             // report is built from nothing.
             root.state()->data().setOrders({});
             pushPage(root, QStringLiteral("reports/ReportsPage.qml"));
         }},
        {QStringLiteral("settings"), [](AppRoot &root) { pushPage(root, QStringLiteral("settings/SettingsPage.qml")); }},
        {QStringLiteral("settings-support"),
         [](AppRoot &root) {
             QObject *page = pushPage(root, QStringLiteral("settings/SettingsPage.qml"));
             // Scrolled down to the support panel: the log folder and "Copy diagnostics".
             auto *panel = page ? page->findChild<QQuickItem *>(QStringLiteral("supportPanel")) : nullptr;
             // Climbs from the panel to the scrolling area around it by class name, so the recipe
             // does not need to know how deep the panel is nested. It ends in null if there is
             // none, and the page stays at the top.
             QQuickItem *flickable = panel;
             while (flickable && !flickable->inherits("QQuickFlickable"))
                 flickable = flickable->parentItem();
             if (panel && flickable) {
                 auto *content = flickable->property("contentItem").value<QQuickItem *>();
                 // The furthest the page can scroll; it is held at 0 for a window taller than the
                 // content. The target is the panel's place in the content less a margin of 16.
                 // With a content of 2000 and a height of 800 the limit is 1200, so a panel at
                 // 1500 gives 1484, cut to 1200, and the page does not scroll past its end.
                 const double most = std::max(0.0, flickable->property("contentHeight").toDouble() - flickable->height());
                 flickable->setProperty("contentY", std::clamp(panel->mapToItem(content, QPointF(0, 0)).y() - 16, 0.0, most));
             }
         }},
        {QStringLiteral("settings-agent"),
         [](AppRoot &root) {
             // Settings and link come first, so the page opens on an agent that is already
             // connected.
             root.config()->setStoreId(QStringLiteral("3f2c9a10-4b7e-4d21-9a55-0c8e2f61b7aa"));
             root.config()->setAgentUrl(reportingAgentUrl());
             awaitAgent(root, AgentState::connected);
             pushPage(root, QStringLiteral("settings/SettingsPage.qml"));
         }},
        {QStringLiteral("settings-agent-down"),
         [](AppRoot &root) {
             // A port nobody listens on: the link fails and keeps retrying.
             QTcpServer closed;
             // Listening for a moment makes the system pick a port that was free. The number has
             // to be read before close(), after which the server no longer has one.
             closed.listen(QHostAddress::LocalHost, 0);
             const quint16 port = closed.serverPort();
             closed.close();
             root.config()->setApiBaseUrl(QStringLiteral("https://pos.harbourgrill.example/"));
             root.config()->setAgentUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port));
             // Waits for the failed state, so the picture shows the link as down and not as still
             // connecting.
             awaitAgent(root, AgentState::disconnected);
             pushPage(root, QStringLiteral("settings/SettingsPage.qml"));
         }},
        {QStringLiteral("queue-indicator"), shellWithQueue},
        {QStringLiteral("queue-prompt"),
         [](AppRoot &root) {
             // Unlike shellWithQueue(), the prompt about the earlier payment is left open, as it
             // is the subject of the picture.
             seedQueue(root);
             showTab(root, 0);
         }},
        {QStringLiteral("queue-page"), [](AppRoot &root) { openQueue(root); }},
        {QStringLiteral("queue-journal-notice"),
         [](AppRoot &root) {
             // The notice stays open here; journalNoticeLater() is the variant that closes it.
             damageDemoJournal(root);
             showTab(root, 0);
         }},
        // The notice answered "Later": the header's indicator alone, nothing queued.
        {QStringLiteral("queue-journal-later"), [](AppRoot &root) { journalNoticeLater(root); }},
        {QStringLiteral("queue-journal-page"),
         [](AppRoot &root) {
             // Opens the queue page with the damaged journal moved aside, so it shows the notice's
             // details without any of the seeded orders.
             journalNoticeLater(root);
             if (QObject *shell = find(root.window(), "homeShell"))
                 QMetaObject::invokeMethod(shell, "openQueue");
             settle(350);
         }},
        {QStringLiteral("queue-discard"),
         [](AppRoot &root) {
             // openQueue() returns the page only after it has settled, so the dialog can be asked
             // for at once. It stays open for the picture.
             if (QObject *page = openQueue(root))
                 QMetaObject::invokeMethod(page, "askDiscard", Q_ARG(QVariant, 3));
         }},
        {QStringLiteral("queue-chooser"),
         [](AppRoot &root) {
             if (QObject *page = openQueue(root))
                 QMetaObject::invokeMethod(page, "chooseServerOrder", Q_ARG(QVariant, 4));
         }},
        {QStringLiteral("queue-sign-out"),
         [](AppRoot &root) {
             shellWithQueue(root);
             settle(300);
             // Asks to sign out while the seeded orders are still waiting, so the terminal has
             // something to warn about before it lets go.
             if (QObject *shell = find(root.window(), "homeShell"))
                 QMetaObject::invokeMethod(shell, "requestSignOut");
         }},
        {QStringLiteral("checkout-card-manual"),
         [](AppRoot &root) {
             // Pays with the method the page starts on. The agent is still switched off from
             // main(), so the card payment has to be confirmed by hand.
             if (QObject *model = openCheckout(root))
                 QMetaObject::invokeMethod(model, "pay");
         }},
        {QStringLiteral("management-general"), [](AppRoot &root) { managementTab(root, 0); }},
        {QStringLiteral("management-products"), [](AppRoot &root) { managementTab(root, 1); }},
        {QStringLiteral("management-organization"), [](AppRoot &root) { managementTab(root, 2); }},
        {QStringLiteral("management-attributes"), [](AppRoot &root) { managementTab(root, 3); }},
        {QStringLiteral("management-financial"), [](AppRoot &root) { managementTab(root, 4); }},
        {QStringLiteral("management-reports"), [](AppRoot &root) { managementTab(root, 5); }},
        {QStringLiteral("module-kds"), [](AppRoot &root) { openModule(root, "kds"); }},
        {QStringLiteral("module-kds-editor"),
         [](AppRoot &root) {
             openModule(root, "kds");
             // Invoking a signal by name emits it, so the row opens through the button's own
             // handler without a mouse event or a position. The button exists because openModule()
             // has waited for the list.
             if (QObject *row = find(root.window(), "moduleRowButton0"))
                 QMetaObject::invokeMethod(row, "clicked");
         }},
        {QStringLiteral("module-printers-new"),
         [](AppRoot &root) {
             openModule(root, "printers");
             // An index of -1 points at no row, so the editor opens for a new entry and not for an
             // existing one.
             if (QObject *page = find(root.window(), "modulePage"))
                 QMetaObject::invokeMethod(page, "edit", Q_ARG(QVariant, -1));
         }},
        {QStringLiteral("module-items"), [](AppRoot &root) { openModule(root, "items"); }},
        {QStringLiteral("module-items-editor"),
         [](AppRoot &root) {
             openModule(root, "items");
             if (QObject *row = find(root.window(), "moduleRowButton0"))
                 QMetaObject::invokeMethod(row, "clicked");
         }},
        {QStringLiteral("module-tables"), [](AppRoot &root) { openModule(root, "tables"); }},
        {QStringLiteral("module-xreport"), [](AppRoot &root) { openModule(root, "xreport"); }},
    };
}

} // namespace

// Reads the options, then makes one picture for each combination of screen, language and size.
// With the defaults that is 2 languages times 3 sizes, six files a screen. It returns 0 when all
// were written, 2 for a size it can't read and 1 when the folder, a start-up or a file fails; the
// first failure ends the run, and the pictures made until then stay.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("folder"),
                      QStringLiteral("screenshots")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Only screens whose name contains this."),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("locales"), QStringLiteral("The languages to render, separated by commas."),
                      QStringLiteral("codes"), QStringLiteral("en,fa")});
    parser.addOption({QStringLiteral("sizes"), QStringLiteral("The window sizes, separated by commas."),
                      QStringLiteral("WxH,..."), QStringLiteral("480x860,800x600,1920x1080")});
    parser.process(app);

    const QDir out(parser.value(QStringLiteral("out")));
    // Also succeeds if the folder is there already, so a second run writes over the pictures of
    // the first.
    if (!QDir().mkpath(out.path())) {
        qCritical("Cannot create %s", qPrintable(out.path()));
        return 1;
    }

    const QStringList locales = parser.value(QStringLiteral("locales")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<QSize> sizes;
    // The sizes are all checked before the first terminal starts, so a typing error in the last
    // one does not cost a long run.
    for (const QString &text : parser.value(QStringLiteral("sizes")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList sides = text.split(QLatin1Char('x'));
        const int width = sides.value(0).toInt();
        // Exactly two parts are needed. "1280" and "1280x800x2" both get a height of 0, and a part
        // that isn't a number also turns into 0, so one test below catches all of them.
        const int height = sides.size() == 2 ? sides.at(1).toInt() : 0;
        if (width <= 0 || height <= 0) {
            qCritical("Not a window size: %s (write it as 1280x800)", qPrintable(text));
            return 2;
        }
        sizes.append(QSize(width, height));
    }
    int written = 0;
    // The screen loop is the outermost, so the pictures of one screen in all its languages and
    // sizes are made one after another.
    for (const Screen &screen : screens()) {
        if (parser.isSet(QStringLiteral("only")) && !screen.name.contains(parser.value(QStringLiteral("only"))))
            continue;
        for (const QString &locale : locales) {
            for (const QSize &size : sizes) {
                // A fresh terminal for every picture: no state leaks from one screen to the next.
                QTemporaryDir settingsDir;
                // The settings folder is declared before the terminal and so is destroyed after
                // it. The terminal can still write its settings and journal while it closes, and
                // the folder is removed afterwards.
                AppRoot root(settingsDir.filePath(QStringLiteral("settings.ini")));
                if (!root.start()) {
                    qCritical("Start-up failed: %s", qPrintable(root.startupError()));
                    return 1;
                }
                // Set before the recipe runs. Recipes that need an agent give their own address
                // later, which would be lost if this came after them.
                root.config()->setAgentUrl(QString()); // no agent here: show it switched off
                // The pictures' orders stay out of the user's own journal.
                root.state()->setJournalFolder(settingsDir.filePath(QStringLiteral("journal")));
                root.config()->setLocaleCode(locale);
                QQuickWindow *window = root.window();
                // Each picture has its own size, whatever the first start would choose on this screen.
                window->showNormal();
                window->resize(size);
                // The new size and language reach the layout through events, so they get time to
                // arrive before the recipe measures or opens anything.
                settle(250);
                screen.open(root);
                // Lets the last step of the recipe, often a dialog or a page change, come to rest
                // before the picture is taken.
                settle();
                // Gives names such as "reports-fa-480x860.png". The screen and the language are
                // filled in by one call, so a percent sign in either would not be taken for a
                // later placeholder.
                const QString file = out.filePath(QStringLiteral("%1-%2-%3x%4.png")
                                                      .arg(screen.name, locale)
                                                      .arg(size.width())
                                                      .arg(size.height()));
                // An empty image can't be saved, so a window that could not be grabbed is reported
                // here too, along with a full disk or a folder without write access.
                if (!window->grabWindow().save(file)) {
                    qCritical("Cannot write %s", qPrintable(file));
                    return 1;
                }
                ++written;
            }
        }
    }
    // If --only matches nothing, this reports 0 and the run still counts as a success.
    qInfo("%d screenshots in %s", written, qPrintable(out.absolutePath()));
    return 0;
}
