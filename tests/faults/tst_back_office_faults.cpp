// Every back-office endpoint the terminal calls, against every way the answer can go wrong, through
// the real application state and a real local server: the outcome each call is meant to have (the
// generic endpoint only on 404 or 405), an error the operator can read, and nothing lost.

#include "l10n/strings.h"
#include "state/app_state.h"
#include "support/fake_agent.h"
#include "support/fake_back_office.h"
#include "support/test_support.h"
#include "ui/login/server_dialog_model.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Short enough for a row that waits it out, long enough for a loaded machine to answer in time.
constexpr auto requestDeadline = 1500ms;

const QString lookupPath = QStringLiteral("api/services/app/Account/IsTenantAvailable");
const QString loginPath = QStringLiteral("api/TokenAuth/Authenticate");
const QString sessionPath = QStringLiteral("api/services/app/Session/GetCurrentLoginInformations");
const QString logoutPath = QStringLiteral("api/TokenAuth/LogOut");
const QString connectionTestPath = QStringLiteral("AbpUserConfiguration/GetAll");
const QString catalogPath = QStringLiteral("api/services/app/Olvento/GetCatalog");
const QString departmentsPath = QStringLiteral("api/services/app/Departments/GetAll");
const QString itemsPath = QStringLiteral("api/services/app/Items/GetAll");
const QString ordersPath = QStringLiteral("api/services/app/Olvento/GetOrders");
const QString genericOrdersPath = QStringLiteral("api/services/app/Orders/GetAll");
const QString floorPlanPath = QStringLiteral("api/services/app/Olvento/GetFloorPlan");
const QString setStatusPath = QStringLiteral("api/services/app/Olvento/SetOrderStatus");
const QString cancelPath = QStringLiteral("api/services/app/Orders/Cancel");
const QString markDeliveredPath = QStringLiteral("api/services/app/Orders/MarkDelivered");
const QString createOrderPath = QStringLiteral("api/services/app/Olvento/CreateOrder");
const QString createGenericOrderPath = QStringLiteral("api/services/app/Orders/CreateOrderWithEntries");

enum class Fault
{
    refused,
    notFound,
    notAllowed,
    envelope500,
    html500,
    notJson,
    wrongShape,
    truncated,
    heldPastDeadline,
    closedMidBody,
    nestedTooDeep,
};

// The command that makes the terminal call the endpoint.
enum class Command
{
    signIn,
    signOut,
    connectionTest,
    refresh,
    placeOrder,
    setStatus,
};

// How the command ends.
enum class Ending
{
    fails,     // with the error text of the row; nothing changes
    fallsBack, // through the generic endpoint, as if nothing happened
    ignored,   // the failure is not the operator's concern: the command completes as usual
    queued,    // an order that never left: kept to be sent later, its tickets under a local reference
    uncertain, // an order that may have arrived: kept for the operator to settle, said so with the cause
};

struct Endpoint
{
    const char *name;
    QByteArray method;
    QString path;
    Command command;
    // For a generic endpoint: the contract endpoint that is missing on this server, so it is called.
    QString missingContract;
    // The endpoint answered just before this one within the command, if any: a refusal starts there.
    QString answeredBefore;
    // A well-formed answer of the wrong shape, and what reading it says (empty: it is not read).
    Json wrongShape;
    QString wrongShapeError;
    // What 404 and 405 lead to.
    Ending whenMissing;
};

QString shapeError(const QString &what, const QString &expected, const QString &actual)
{
    return QStringLiteral("The server's answer has the wrong shape: %1 should be %2, but is %3.")
        .arg(what, expected, actual);
}

QList<Endpoint> endpoints()
{
    const QString listInItems = shapeError(QStringLiteral("\"items\""), QStringLiteral("a list"),
                                           QStringLiteral("an object"));
    const Json itemsAsObject = {{"items", {{"id", 1}}}};
    return {
        {"tenant lookup", "POST", lookupPath, Command::signIn, {}, {}, {{"state", "available"}},
         shapeError(QStringLiteral("\"state\""), QStringLiteral("a number"), QStringLiteral("text")), Ending::fails},
        {"sign-in", "POST", loginPath, Command::signIn, {}, lookupPath, {{"accessToken", "t"}, {"userId", "three"}},
         shapeError(QStringLiteral("\"userId\""), QStringLiteral("a number"), QStringLiteral("text")), Ending::fails},
        {"session", "GET", sessionPath, Command::signIn, {}, loginPath, {{"user", "Sam"}}, {}, Ending::ignored},
        {"sign-out", "GET", logoutPath, Command::signOut, {}, {}, {{"result", {1, 2}}}, {}, Ending::ignored},
        {"connection test", "GET", connectionTestPath, Command::connectionTest, {}, {}, Json::array({1}), {},
         Ending::fails},
        {"catalogue", "GET", catalogPath, Command::refresh, {}, {}, {{"products", {{"id", 1}}}},
         shapeError(QStringLiteral("\"products\""), QStringLiteral("a list"), QStringLiteral("an object")),
         Ending::fallsBack},
        {"departments", "GET", departmentsPath, Command::refresh, catalogPath, catalogPath, itemsAsObject,
         listInItems, Ending::fails},
        {"items", "GET", itemsPath, Command::refresh, catalogPath, departmentsPath, itemsAsObject, listInItems,
         Ending::fails},
        {"orders", "GET", ordersPath, Command::refresh, {}, {}, itemsAsObject, listInItems, Ending::fallsBack},
        {"generic orders", "GET", genericOrdersPath, Command::refresh, ordersPath, ordersPath, itemsAsObject,
         listInItems, Ending::fails},
        {"floor plan", "GET", floorPlanPath, Command::refresh, {}, {}, {{"tables", {{"id", 1}}}},
         shapeError(QStringLiteral("the floor plan"), QStringLiteral("a list"), QStringLiteral("an object")),
         Ending::fallsBack},
        {"status change", "POST", setStatusPath, Command::setStatus, {}, {}, {{"unexpected", true}}, {},
         Ending::fallsBack},
        {"cancel", "POST", cancelPath, Command::setStatus, setStatusPath, setStatusPath, Json::array({1}), {},
         Ending::fails},
        {"mark delivered", "POST", markDeliveredPath, Command::setStatus, setStatusPath, setStatusPath,
         Json::array({1}), {}, Ending::fails},
        {"order", "POST", createOrderPath, Command::placeOrder, {}, {}, {{"number", {{"a", 1}}}}, {},
         Ending::fallsBack},
        {"generic order", "POST", createGenericOrderPath, Command::placeOrder, createOrderPath, createOrderPath,
         {{"order", 5}}, {}, Ending::fails},
    };
}

Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromLatin1(name)).toStdString());
}

Json serverOrder(const std::string &id, int number)
{
    return {{"id", id},     {"receiptNumber", number},  {"source", "Local"},          {"type", 3},
            {"total", 9.5}, {"statusName", "ACCEPTED"}, {"paymentMethodTitle", "Cash"},
            {"transactionTime", "2026-12-15T12:00:00.000Z"}};
}

Json orderPage(const std::vector<Json> &orders)
{
    Json items = Json::array();
    for (const Json &order : orders)
        items.push_back(order);
    return {{"totalCount", orders.size()}, {"items", items}};
}

// A loopback address where nothing listens: connections to it are refused by the system.
QString refusingAddress()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return QString();
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

QStringList idsOf(const QList<Product> &products)
{
    QStringList ids;
    for (const Product &product : products)
        ids.append(product.id);
    return ids;
}

QStringList idsOf(const QList<OrderSummary> &orders)
{
    QStringList ids;
    for (const OrderSummary &order : orders)
        ids.append(order.id + QLatin1Char('/') + valueName(order.status));
    return ids;
}

QStringList idsOf(const QList<TableInfo> &tables)
{
    QStringList ids;
    for (const TableInfo &table : tables)
        ids.append(table.id);
    return ids;
}

// What the operator has in front of them: it must survive any failed command.
struct Snapshot
{
    SessionMode mode = SessionMode::signedOut;
    std::optional<QString> token;
    QStringList products;
    QStringList orders;
    QStringList tables;
    QStringList basket;
    double basketTotal = 0;
    QString table;

    static Snapshot of(AppState &state)
    {
        Snapshot s;
        s.mode = state.mode();
        s.token = state.api().accessToken();
        s.products = idsOf(state.catalog().products);
        s.orders = idsOf(state.orders());
        s.tables = idsOf(state.tables());
        for (const CartLine &line : state.cart().lines())
            s.basket.append(line.mergeKey() + QLatin1Char('x') + QString::number(line.qty));
        s.basketTotal = state.cart().total();
        s.table = state.cart().tableNameText();
        return s;
    }
};

bool operator==(const Snapshot &a, const Snapshot &b)
{
    return a.mode == b.mode && a.token == b.token && a.products == b.products && a.orders == b.orders &&
           a.tables == b.tables && a.basket == b.basket && a.basketTotal == b.basketTotal && a.table == b.table;
}

// A store's back office with the terminal's own endpoints and the generic ones, all healthy, and
// the terminal signed out with a local agent connected.
struct Terminal
{
    QTemporaryDir dir;
    FakeBackOffice server;
    FakeAgent agent;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;
    std::vector<Json> orders{serverOrder("o-1", 1001)};
    int nextNumber = 2001;

    Terminal()
    {
        agent.listen();
        Brand brand;
        brand.id = QStringLiteral("olvento");
        brand.displayName = QStringLiteral("Olvento POS");
        brand.defaultApiBaseUrl = QStringLiteral("https://backoffice.invalid");
        config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
        config->setApiBaseUrl(server.baseUrl());
        config->setAgentUrl(agent.url());
        state = std::make_unique<AppState>(*config);
        state->api().setTimeout(requestDeadline);
        state->setJournalFolder(dir.filePath(QStringLiteral("journal")));
        // Waiting orders are not sent again behind the row's back.
        state->setResendInterval(std::chrono::hours(1));
        state->agent().setTimings({10ms, 5s});

        server.on("POST", lookupPath, FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
        server.on("POST", loginPath, FakeReply::envelope({{"accessToken", "secret-token"}, {"userId", 3}}));
        server.on("GET", sessionPath,
                  FakeReply::envelope({{"user", {{"name", "Sam"}, {"surname", "Baker"}}},
                                       {"tenant", {{"id", 7}, {"name", "Harbour Grill"}}}}));
        server.on("GET", logoutPath, FakeReply::envelope(nullptr));
        server.on("GET", connectionTestPath, FakeReply::envelope({{"localization", Json::object()}}));
        server.on("GET", catalogPath, FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        server.on("GET", departmentsPath, FakeReply::envelope(fixture("backoffice_departments.json")));
        server.on("GET", itemsPath, FakeReply::envelope(fixture("backoffice_items_page.json")));
        server.on("GET", floorPlanPath, FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        const auto listOrders = [this](const RecordedRequest &) { return FakeReply::envelope(orderPage(orders)); };
        server.on("GET", ordersPath, listOrders);
        server.on("GET", genericOrdersPath, listOrders);
        const auto create = [this](const RecordedRequest &) {
            const int number = nextNumber++;
            orders.insert(orders.begin(), serverOrder("o-" + std::to_string(number), number));
            return FakeReply::envelope({{"id", "o-" + std::to_string(number)}, {"number", number}});
        };
        server.on("POST", createOrderPath, create);
        server.on("POST", createGenericOrderPath, [this, create](const RecordedRequest &request) {
            create(request);
            return FakeReply::envelope({{"order", {{"receiptNumber", nextNumber - 1}}}});
        });
        const auto changeStatus = [this](const char *status) {
            return [this, status](const RecordedRequest &request) {
                const std::string id = request.json().value("id", "");
                for (Json &order : orders)
                    if (order["id"] == id)
                        order["statusName"] = status;
                return FakeReply::envelope(nullptr);
            };
        };
        server.on("POST", setStatusPath, [this](const RecordedRequest &request) {
            const Json body = request.json();
            for (Json &order : orders)
                if (order["id"] == body.value("id", ""))
                    order["statusName"] = body.value("status", "");
            return FakeReply::envelope(nullptr);
        });
        server.on("POST", cancelPath, changeStatus("cancelled"));
        server.on("POST", markDeliveredPath, changeStatus("complete"));
    }

    bool agentConnected()
    {
        return QTest::qWaitFor([&] { return state->agent().state() == AgentState::connected; }, 5000);
    }

    void fillBasket()
    {
        const Catalog &catalog = state->catalog();
        for (const Product &product : catalog.products) {
            if (!product.hasOptions()) {
                state->cart().add(ItemSelection(product));
                state->cart().add(ItemSelection(product));
                break;
            }
        }
        state->cart().add(ItemSelection(catalog.products.last()));
        state->cart().setTable(QStringLiteral("T4"));
        state->cart().setAdjustments(10.0, 1.5, QStringLiteral("no onions"), 2.0);
    }

    int printJobs() const
    {
        return static_cast<int>(agent.receivedActions().count(QStringLiteral("print")));
    }
};

// The answer of an endpoint under a fault; refusals and deadlines are made elsewhere.
FakeReply faultyReply(const Endpoint &endpoint, Fault fault)
{
    const QByteArray json = FakeReply::envelope(endpoint.wrongShape).body;
    switch (fault) {
    case Fault::notFound:
        return FakeReply::html(404);
    case Fault::notAllowed:
        return FakeReply::html(405);
    case Fault::envelope500:
        return FakeReply::envelopeError(500, QStringLiteral("Database is down"), QStringLiteral("Try again later."));
    case Fault::html500:
        return FakeReply::html(500);
    case Fault::notJson:
        return FakeReply::html(200);
    case Fault::wrongShape:
        return FakeReply::envelope(endpoint.wrongShape);
    case Fault::truncated:
        return FakeReply::raw(200, json.left(json.size() / 2), "application/json");
    case Fault::heldPastDeadline:
        return FakeReply::silence();
    case Fault::closedMidBody:
        return FakeReply::closedMidBody(200, json);
    case Fault::nestedTooDeep:
        return FakeReply::raw(200, "{\"result\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}",
                              "application/json");
    case Fault::refused:
        break;
    }
    return FakeReply::envelope(nullptr);
}

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::refused:
        return "connection refused";
    case Fault::notFound:
        return "404";
    case Fault::notAllowed:
        return "405";
    case Fault::envelope500:
        return "500 with envelope";
    case Fault::html500:
        return "500 with HTML";
    case Fault::notJson:
        return "200 with HTML";
    case Fault::wrongShape:
        return "200 with the wrong shape";
    case Fault::truncated:
        return "truncated body";
    case Fault::heldPastDeadline:
        return "held past the deadline";
    case Fault::closedMidBody:
        return "closed mid-body";
    case Fault::nestedTooDeep:
        return "nested too deep";
    }
    return "";
}

// The error text the operator reads; a pattern for the HTTP client's own errors, whose wording is
// the platform's.
QString expectedError(const Endpoint &endpoint, Fault fault)
{
    const QString unreadable = QStringLiteral("The server's answer could not be read.\nStatus 200, %1: the body is not JSON.");
    switch (fault) {
    case Fault::refused:
        return QStringLiteral("~refused");
    case Fault::notFound:
        return QStringLiteral("Endpoint not found on the server.");
    case Fault::notAllowed:
        return QStringLiteral("Method not allowed by the server.");
    case Fault::envelope500:
        return QStringLiteral("Database is down\nTry again later.");
    case Fault::html500:
        return QStringLiteral("Server error (500)");
    case Fault::notJson:
        return unreadable.arg(QStringLiteral("text/html"));
    case Fault::wrongShape:
        return endpoint.wrongShapeError;
    case Fault::truncated:
    case Fault::nestedTooDeep:
        return unreadable.arg(QStringLiteral("application/json"));
    case Fault::heldPastDeadline:
        return QStringLiteral("The server did not answer within 1.5 seconds.");
    case Fault::closedMidBody:
        return QStringLiteral("~closed");
    }
    return QString();
}

Ending expectedOutcome(const Endpoint &endpoint, Fault fault)
{
    if (fault == Fault::notFound || fault == Fault::notAllowed)
        return endpoint.whenMissing;
    // An order is journaled before it is sent. Refused, it certainly never left; held, cut off or
    // answered with success but an unreadable body, it may be on the server: sending it again from
    // the basket could order it twice. Only an error answer leaves it refused, the basket kept.
    if (endpoint.command == Command::placeOrder) {
        switch (fault) {
        case Fault::refused:
            return Ending::queued;
        case Fault::notJson:
        case Fault::truncated:
        case Fault::nestedTooDeep:
        case Fault::heldPastDeadline:
        case Fault::closedMidBody:
            return Ending::uncertain;
        default:
            break;
        }
    }
    if (endpoint.whenMissing == Ending::ignored)
        return Ending::ignored;
    // Answers that are not read cannot have the wrong shape; any JSON will do.
    if (fault == Fault::wrongShape && endpoint.wrongShapeError.isEmpty())
        return Ending::ignored;
    return Ending::fails;
}

bool matches(const QString &text, const QString &expected)
{
    if (expected.startsWith(QLatin1Char('~')))
        return text.contains(expected.mid(1), Qt::CaseInsensitive);
    return text == expected;
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Ending)

class TestBackOfficeFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void everyEndpointUnderEveryFault_data()
    {
        QTest::addColumn<int>("endpointIndex");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Ending>("outcome");
        QTest::addColumn<QString>("error");

        const QList<Endpoint> list = endpoints();
        for (int i = 0; i < list.size(); ++i) {
            for (const Fault fault :
                 {Fault::refused, Fault::notFound, Fault::notAllowed, Fault::envelope500, Fault::html500,
                  Fault::notJson, Fault::wrongShape, Fault::truncated, Fault::heldPastDeadline,
                  Fault::closedMidBody, Fault::nestedTooDeep}) {
                QTest::addRow("%s, %s", list.at(i).name, faultName(fault))
                    << i << fault << expectedOutcome(list.at(i), fault) << expectedError(list.at(i), fault);
            }
        }
    }

    void everyEndpointUnderEveryFault()
    {
        QFETCH(int, endpointIndex);
        QFETCH(Fault, fault);
        QFETCH(Ending, outcome);
        QFETCH(QString, error);
        const Endpoint endpoint = endpoints().at(endpointIndex);

        Terminal t;
        if (!endpoint.missingContract.isEmpty()) {
            t.server.on("GET", endpoint.missingContract, FakeReply::html(404));
            t.server.on("POST", endpoint.missingContract, FakeReply::html(404));
        }

        // Everything but the sign-in starts from a loaded session with a basket.
        if (endpoint.command != Command::signIn && endpoint.command != Command::connectionTest) {
            const auto signedIn = await(t.state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"),
                                                        QStringLiteral("pw")));
            QVERIFY2(signedIn.ok(), qPrintable(signedIn.errorText()));
            QVERIFY2(!t.state->hasError(), qPrintable(t.state->errorText()));
            QVERIFY(!t.state->catalog().products.isEmpty());
            t.fillBasket();
            // Tickets are printed through the agent, whose link the session opened.
            QVERIFY(t.agentConnected());
        }
        const Snapshot before = Snapshot::of(*t.state);
        const int ordersRequestsBefore = int(t.server.requestsTo(ordersPath).size() +
                                             t.server.requestsTo(genericOrdersPath).size());
        t.agent.clearReceived();

        // The fault.
        const QString deadAddress = refusingAddress();
        if (fault == Fault::refused) {
            if (endpoint.answeredBefore.isEmpty()) {
                if (endpoint.command != Command::connectionTest)
                    t.config->setApiBaseUrl(deadAddress);
            } else {
                // The calls before it are answered; from the moment the last of them is, nothing is.
                const QString previousPath = QLatin1Char('/') + endpoint.answeredBefore;
                connect(&t.server, &FakeBackOffice::received, &t.server, [&t, previousPath, deadAddress] {
                    if (t.server.requests().last().path == previousPath)
                        t.config->setApiBaseUrl(deadAddress);
                });
            }
        } else {
            t.server.on(endpoint.method, endpoint.path, faultyReply(endpoint, fault));
        }

        // The command.
        const OrderSummary order = t.state->orders().value(0);
        std::optional<QString> failure;
        QString placedNumber;
        switch (endpoint.command) {
        case Command::signIn: {
            const auto outcomeOf =
                await(t.state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw")));
            if (!outcomeOf.ok())
                failure = outcomeOf.errorText();
            break;
        }
        case Command::signOut: {
            const auto outcomeOf = await(t.state->signOut());
            if (!outcomeOf.ok())
                failure = outcomeOf.errorText();
            break;
        }
        case Command::connectionTest: {
            ServerDialogModel model;
            model.setConfig(t.config.get());
            model.setCommands(t.state.get());
            t.config->setApiBaseUrl(QStringLiteral("https://previous.example"));
            model.setAddress(fault == Fault::refused ? deadAddress : t.server.baseUrl());
            model.testConnection();
            QTRY_VERIFY_WITH_TIMEOUT(!model.testing(), 10000);
            if (model.result().startsWith(QStringLiteral("✗ "))) {
                failure = model.result().mid(2);
                // A failed test leaves the address in use as it was.
                QCOMPARE(t.config->apiBaseUrl(), QStringLiteral("https://previous.example"));
            } else {
                QCOMPARE(model.result(), QStringLiteral("✓ Connection OK"));
                QCOMPARE(t.config->apiBaseUrl(), t.server.baseUrl());
            }
            break;
        }
        case Command::refresh: {
            QVERIFY(await(t.state->refreshAll()).ok());
            QVERIFY(!t.state->busy());
            if (t.state->hasError())
                failure = t.state->errorText();
            break;
        }
        case Command::placeOrder: {
            const auto placed = await(t.state->placeOrder(true, QStringLiteral("Card")));
            if (placed.ok())
                placedNumber = *placed.value;
            else
                failure = placed.errorText();
            break;
        }
        case Command::setStatus: {
            const OrderStatus status =
                endpoint.path == markDeliveredPath ? OrderStatus::complete : OrderStatus::cancelled;
            const auto changed = await(t.state->setOrderStatus(order, status));
            if (!changed.ok())
                failure = changed.errorText();
            break;
        }
        }

        // The header's server dot: red after an order or a status change that failed for the
        // server's sake, not turned red by one that went through.
        if (endpoint.command == Command::placeOrder || endpoint.command == Command::setStatus) {
            QCOMPARE(t.state->hasError(),
                     outcome == Ending::fails || outcome == Ending::queued || outcome == Ending::uncertain);
        }

        // The outcome.
        if (outcome == Ending::uncertain) {
            QVERIFY2(failure, "the order was not reported as unconfirmed");
            const QList<JournalEntry> kept = t.state->journal().entries({EntryState::uncertain});
            QCOMPARE(kept.size(), 1);
            QVERIFY2(failure->startsWith(QStringLiteral("The server did not confirm order %1 (").arg(kept.first().reference())),
                     qPrintable(*failure));
            const QString cause = failure->section(QLatin1Char('('), 1).section(QStringLiteral("). It is kept"), 0, 0);
            QVERIFY2(matches(cause, error), qPrintable(QStringLiteral("%1 is not %2").arg(cause, error)));
            QCOMPARE(kept.first().draft.total, before.basketTotal);
            // The journal has it; left in the basket it would be ordered twice. Nothing is printed
            // for an order the kitchen may not get.
            QVERIFY(t.state->cart().isEmpty());
            Snapshot after = Snapshot::of(*t.state);
            after.basket = before.basket;
            after.basketTotal = before.basketTotal;
            after.table = before.table;
            QVERIFY(after == before);
            QCOMPARE(t.printJobs(), 0);
            return;
        }
        if (outcome == Ending::fails) {
            QVERIFY2(failure, "the command did not report the fault");
            QVERIFY2(matches(*failure, error), qPrintable(QStringLiteral("%1 is not %2").arg(*failure, error)));
            // Nothing lost: the session, its data and the basket are as they were, nothing printed.
            const Snapshot after = Snapshot::of(*t.state);
            QVERIFY(after == before);
            QCOMPARE(t.printJobs(), 0);
            if (endpoint.command == Command::setStatus)
                QCOMPARE(int(t.server.requestsTo(ordersPath).size() + t.server.requestsTo(genericOrdersPath).size()),
                         ordersRequestsBefore);
            if (endpoint.command == Command::placeOrder) {
                // Refused by the server: kept in the journal for another try, the basket as well.
                QCOMPARE(t.state->journal().entries({EntryState::rejected}).size(), 1);
            }
            return;
        }

        if (endpoint.command != Command::refresh)
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        switch (endpoint.command) {
        case Command::signIn:
            // A failed session lookup does not stop the sign-in; the name is shown as typed.
            QCOMPARE(t.state->mode(), SessionMode::haldor);
            QCOMPARE(t.state->api().accessToken(), std::optional<QString>(QStringLiteral("secret-token")));
            QCOMPARE(t.state->operatorName(), QStringLiteral("sam"));
            QCOMPARE(t.state->storeName(), QStringLiteral("harbour"));
            break;
        case Command::signOut:
            QCOMPARE(t.state->mode(), SessionMode::signedOut);
            QCOMPARE(t.state->api().accessToken(), std::nullopt);
            break;
        case Command::connectionTest:
            break;
        case Command::refresh:
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            if (endpoint.path == catalogPath) {
                QCOMPARE(t.server.requestsTo(departmentsPath).size(), 1);
                QVERIFY(!t.state->catalog().products.isEmpty());
                QVERIFY(idsOf(t.state->catalog().products) != before.products);
            } else if (endpoint.path == ordersPath) {
                QCOMPARE(t.server.requestsTo(genericOrdersPath).size(), 1);
                QCOMPARE(idsOf(t.state->orders()), before.orders);
            } else if (endpoint.path == floorPlanPath) {
                // There is no generic floor plan: an empty one, and no error.
                QVERIFY(!before.tables.isEmpty());
                QVERIFY(t.state->tables().isEmpty());
            }
            break;
        case Command::placeOrder:
            // Placed or queued: the basket is emptied and the tickets printed.
            QVERIFY(t.state->cart().isEmpty());
            QTRY_COMPARE(t.printJobs(), 2);
            if (outcome == Ending::queued) {
                const QList<JournalEntry> waiting = t.state->journal().entries({EntryState::queued});
                QCOMPARE(waiting.size(), 1);
                QCOMPARE(placedNumber, waiting.first().reference());
                QCOMPARE(idsOf(t.state->orders()), before.orders);
            } else if (outcome == Ending::fallsBack) {
                QCOMPARE(t.server.requestsTo(createGenericOrderPath).size(), 1);
                QCOMPARE(placedNumber, QStringLiteral("2001"));
                QCOMPARE(t.state->orders().size(), before.orders.size() + 1);
            } else {
                // Any answer of a stored order is taken; its number is whatever it says.
                QCOMPARE(placedNumber, endpoint.path == createOrderPath ? QStringLiteral("{\"a\":1}") : QString());
            }
            break;
        case Command::setStatus:
            // The list is read again after the change.
            QCOMPARE(int(t.server.requestsTo(ordersPath).size() + t.server.requestsTo(genericOrdersPath).size()),
                     ordersRequestsBefore + 1);
            if (outcome == Ending::fallsBack) {
                QCOMPARE(t.server.requestsTo(cancelPath).size(), 1);
                QCOMPARE(t.state->orders().first().id, order.id);
                QCOMPARE(t.state->orders().first().status, OrderStatus::cancelled);
            }
            break;
        }
    }
};

QTEST_MAIN(TestBackOfficeFaults)
#include "tst_back_office_faults.moc"
