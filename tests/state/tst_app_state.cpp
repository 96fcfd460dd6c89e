/*
 * Runs AppState through whole sessions against a scripted back office and a fake agent, checking
 * the state a screen would read, the requests sent and the jobs printed. Each test builds its own
 * StateFixture, signs in or starts the demo, then fills the basket and places orders. Tests of a
 * single call use await(), while tests of overlapping work start a coroutine, let the server hold
 * its reply and release it at a chosen moment. Printing and the agent link progress outside the
 * awaited calls, so they are polled for separately. Locale, logging rules and message handler are
 * process-wide and have to be put back between tests.
 */
#include "data/demo_data.h"
#include "l10n/strings.h"
#include "state/app_state.h"
#include "grill_store.h"
#include "support/fake_agent.h"
#include "support/fake_back_office.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace grillstore;
using Json = nlohmann::ordered_json;

namespace {

// Settings in a temporary folder, pointing at a store's back office and a local agent.
struct StateFixture
{
    // Members are destroyed from the bottom up: the state goes before the config it was built
    // from, and the folder holding settings and journal goes last. Keep this order when adding
    // members.
    QTemporaryDir dir;
    Store store;
    FakeAgent agent;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;

    // Without an agent only the address in the settings is left empty. The fake agent listens
    // either way, so a test can switch it on later or show that nothing was sent to it.
    explicit StateFixture(bool withAgent = true)
    {
        agent.listen();
        config = grillConfig(dir, store.server.baseUrl(), withAgent ? agent.url() : QString());
        state = std::make_unique<AppState>(*config);
        state->setJournalFolder(dir.filePath(QStringLiteral("journal")));
        // Bounds each call at five seconds. A test that uses FakeReply::silence() has to release
        // the held request before then, or the call ends as a timeout.
        state->api().setTimeout(std::chrono::seconds(5));
        state->agent().setTimings({std::chrono::milliseconds(10), std::chrono::milliseconds(500)});
    }

    // Waiting through qWait keeps the event loop turning, without which the link could not
    // progress. After five seconds it returns false instead of failing, so callers wrap it in
    // QVERIFY.
    bool agentConnected()
    {
        QDeadlineTimer deadline(5000);
        while (state->agent().state() != AgentState::connected && !deadline.hasExpired())
            QTest::qWait(10);
        return state->agent().state() == AgentState::connected;
    }

    // Puts one product without options and one with a size into the basket.
    void fillBasket()
    {
        // Needs a loaded menu, so call it only after signing in or starting the demo.
        const Catalog &catalog = state->catalog();
        std::optional<Product> plain;
        std::optional<Product> sized;
        for (const Category &category : catalog.categories) {
            for (const Product &product : catalog.productsOf(category.id)) {
                // Takes the first match in menu order and copies it, so the choice does not depend
                // on the lists being walked.
                if (!plain && !product.hasOptions())
                    plain = product;
                if (!sized && product.sizes.size() > 1)
                    sized = product;
            }
        }
        // A failing QVERIFY returns from this helper only. The calling test goes on with an
        // unfilled basket, and its later failures follow from this one.
        QVERIFY(plain && sized);
        state->cart().add(ItemSelection(*plain));
        // Adding the same selection again raises the quantity of its line, so these three adds
        // give two lines, the first product with quantity 2. Tests rely on lineCount() being 2.
        state->cart().add(ItemSelection(*plain));
        state->cart().add(ItemSelection(*sized));
    }

    // The business objects of the print jobs the agent received, by report, decoded from Base64.
    QList<QPair<QString, std::string>> printed() const
    {
        QList<QPair<QString, std::string>> jobs;
        for (const Json &message : agent.receivedJson()) {
            // The agent receives other messages too, and value() passes over those without an
            // action. A print job that lacks its payload or report name makes the at() calls below
            // throw.
            if (message.value("action", "") != "print")
                continue;
            const QByteArray payload = QByteArray::fromBase64(
                QByteArray::fromStdString(message.at("businessObjectBase64").get<std::string>()));
            jobs.append({QString::fromStdString(message.at("reportDescription").get<std::string>()),
                         payload.toStdString()});
        }
        return jobs;
    }
};

// Collects every message while it lives, as "category: message", and passes each on.
struct LogCapture
{
    // Static because a Qt message handler is a plain function with no room for an object pointer.
    // Only one capture can therefore be active at a time.
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;

    LogCapture()
    {
        // The lines outlive the capture that collected them, so a new one starts by emptying them.
        lines.clear();
        previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // The handler gets the bare message without its category. Putting the category in front
        // lets a test look for text such as "pos.state: Signed out".
        lines.append(QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ") + message);
        if (previous)
            previous(type, context, message);
    }
};

// A printed record with its "time" taken out, and that time, which must be UTC in ISO 8601.
QPair<std::string, QDateTime> splitTime(const std::string &record)
{
    // The time differs on each run, so it is cut out to let the rest be compared as text. The
    // ordered JSON type keeps keys in their original order, which makes that comparison cover
    // field order as well.
    Json json = Json::parse(record);
    const QString time = QString::fromStdString(json.value("time", ""));
    json.erase("time");
    const QDateTime parsed = QDateTime::fromString(time, Qt::ISODate);
    // A time without the final Z comes back as an invalid QDateTime, and so does a missing one,
    // which reads as empty text. Callers need to check isValid().
    return {json.dump(), time.endsWith(QLatin1Char('Z')) ? parsed : QDateTime()};
}

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function. The locale is process-wide and one test leaves
    // it at "fa", which would change the texts seen by the tests after it.
    void init() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void startsSignedOut()
    {
        StateFixture f(false);
        QCOMPARE(f.state->mode(), SessionMode::signedOut);
        QCOMPARE(f.state->repository(), nullptr);
        QVERIFY(!f.state->busy());
        QCOMPARE(f.state->operatorName(), QString());
        // Before any session the store name falls back to the default tenancy name that
        // grillConfig() puts in the brand.
        QCOMPARE(f.state->storeName(), QStringLiteral("olvento-demo"));
        QCOMPARE(f.state->agent().state(), AgentState::disabled);
    }

    void demoSessionEndToEnd()
    {
        StateFixture f;
        const SessionData &data = f.state->data();
        // The spies are attached before the session starts, since a signal sent earlier would go
        // uncounted.
        QSignalSpy sessions(&data, &SessionData::sessionChanged);
        QSignalSpy catalogs(&data, &SessionData::catalogChanged);
        QSignalSpy orders(&data, &SessionData::ordersChanged);
        QSignalSpy tables(&data, &SessionData::tablesChanged);
        QSignalSpy busy(&data, &SessionData::busyChanged);
        QSignalSpy errors(&data, &SessionData::errorChanged);
        QVERIFY(await(f.state->startDemo()).ok());
        // Each part announces itself once: a screen of orders is not woken by the menu.
        QCOMPARE(sessions.count(), 1);
        QCOMPARE(catalogs.count(), 1);
        QCOMPARE(orders.count(), 1);
        QCOMPARE(tables.count(), 1);
        // One change to busy and one back. A count of 4 would mean the flag flickered between the
        // parts of the load.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(f.state->mode(), SessionMode::demo);
        QCOMPARE(f.state->operatorName(), QStringLiteral("Demo Manager"));
        QCOMPARE(f.state->storeName(), QStringLiteral("Demo Pizza & Grill"));
        QVERIFY(!f.state->busy());
        QVERIFY(!f.state->hasError());
        QCOMPARE(f.state->orders().size(), DemoData::orders().size());
        QCOMPARE(f.state->tables().size(), 10);
        QVERIFY(!f.state->catalog().categories.isEmpty());
        QVERIFY(f.agentConnected());

        // An unpaid order: the kitchen ticket only.
        f.fillBasket();
        // Taken before the order is placed, because success empties the basket and the expected
        // ticket is rebuilt from this draft below.
        const OrderDraft draft = f.state->cart().toDraft(false, QStringLiteral("Unpaid"));
        auto placed = await(f.state->placeOrder(false, QStringLiteral("Unpaid")));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        QCOMPARE(*placed.value, QStringLiteral("1043"));
        QVERIFY(f.state->cart().isEmpty());
        QCOMPARE(f.state->orders().first().number, QStringLiteral("1043"));
        QCOMPARE(f.state->orders().first().paymentMethod, QStringLiteral("Unpaid"));
        // placeOrder() can finish before the agent has the job, so its arrival is polled for.
        QTRY_COMPARE(f.printed().size(), 1);
        QCOMPARE(f.printed().at(0).first, QStringLiteral("KitchenTicket"));
        const auto [printedRecord, printedTime] = splitTime(f.printed().at(0).second);
        QCOMPARE(printedRecord, splitTime(AppState::ticketRecord(QStringLiteral("1043"), draft, {}).dump()).first);
        QVERIFY(printedTime.isValid());
        // Ten minutes leaves room for a slow run, yet catches local time labelled as UTC: a zone
        // one hour away would be 3600 seconds off.
        QVERIFY(qAbs(printedTime.secsTo(QDateTime::currentDateTimeUtc())) < 600);

        // A paid order: kitchen ticket and receipt, the same record.
        f.agent.clearReceived();
        f.fillBasket();
        placed = await(f.state->placeOrder(true, QStringLiteral("Card")));
        QCOMPARE(*placed.value, QStringLiteral("1044"));
        QTRY_COMPARE(f.printed().size(), 2);
        QCOMPARE(f.printed().at(0).first, QStringLiteral("KitchenTicket"));
        QCOMPARE(f.printed().at(1).first, QStringLiteral("Receipt58m"));
        // Equal down to the time inside, so both jobs carry one record instead of two built a
        // moment apart.
        QCOMPARE(f.printed().at(0).second, f.printed().at(1).second);
        QCOMPARE(f.state->orders().first().paymentMethod, QStringLiteral("Card"));

        // A status change shows after the reload, in place.
        const OrderSummary order = f.state->orders().at(1);
        // The list is newest first, so index 1 is order 1043, behind 1044. It was copied because
        // the reload replaces the list it came from.
        QVERIFY(await(f.state->setOrderStatus(order, OrderStatus::complete)).ok());
        QCOMPARE(f.state->orders().at(1).id, order.id);
        QCOMPARE(f.state->orders().at(1).status, OrderStatus::complete);

        // Signing out of the demo asks no server anything.
        QVERIFY(await(f.state->signOut()).ok());
        QCOMPARE(f.state->mode(), SessionMode::signedOut);
        QCOMPARE(f.state->repository(), nullptr);
        QVERIFY(f.state->orders().isEmpty());
        QVERIFY(f.state->tables().isEmpty());
        QVERIFY(f.state->catalog().categories.isEmpty());
        QVERIFY(f.store.server.requests().isEmpty());
    }

    void signedInSessionEndToEnd()
    {
        StateFixture f;
        // The spaces around the tenancy are deliberate: the settings must end up with the trimmed
        // name, checked below.
        auto signedIn = await(f.state->signIn(QStringLiteral("  harbour "), QStringLiteral("sam"), QStringLiteral("pw")));
        QVERIFY2(signedIn.ok(), qPrintable(signedIn.errorText()));
        QVERIFY(f.agentConnected());
        QCOMPARE(f.config->tenancyName(), QStringLiteral("harbour"));
        QCOMPARE(f.state->mode(), SessionMode::haldor);
        QCOMPARE(f.state->operatorName(), QStringLiteral("Sam Baker"));
        QCOMPARE(f.state->storeName(), QStringLiteral("Harbour Grill"));
        QVERIFY(!f.state->hasError());
        QCOMPARE(f.state->orders().size(), 1);
        QVERIFY(!f.state->catalog().categories.isEmpty());
        QVERIFY(!f.state->tables().isEmpty());
        // The token stays in memory.
        QFile settings(f.config->settingsPath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // "secret-token" is the access token Store hands out at login, so finding it here would
        // mean it was written to disk.
        QVERIFY(!settings.readAll().contains("secret-token"));

        f.fillBasket();
        auto placed = await(f.state->placeOrder(false, QStringLiteral("Unpaid")));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        QCOMPARE(*placed.value, QStringLiteral("2001"));
        // Exactly one request: a second would put the same order in the kitchen twice.
        QCOMPARE(f.store.server.requestsTo(createOrderPath).size(), 1);
        // The order the store started with plus 2001, which shows that the list was reloaded after
        // placing.
        QCOMPARE(f.state->orders().size(), 2);
        QTRY_COMPARE(f.printed().size(), 1);

        f.agent.clearReceived();
        f.fillBasket();
        placed = await(f.state->placeOrder(true, QStringLiteral("Cash")));
        QCOMPARE(*placed.value, QStringLiteral("2002"));
        QTRY_COMPARE(f.printed().size(), 2);
        QCOMPARE(f.printed().at(1).first, QStringLiteral("Receipt58m"));

        QVERIFY(await(f.state->setOrderStatus(f.state->orders().first(), OrderStatus::foodReady)).ok());
        QCOMPARE(f.store.server.requestsTo(setStatusPath).size(), 1);

        QVERIFY(await(f.state->signOut()).ok());
        QCOMPARE(f.state->mode(), SessionMode::signedOut);
        // Unlike the demo, a real session is also ended on the server, and only once.
        QCOMPARE(f.store.server.requestsTo(logoutPath).size(), 1);
    }

    void failingSubmissionPrintsNothingAndKeepsBasket()
    {
        StateFixture f;
        QVERIFY(await(f.state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        QVERIFY(f.agentConnected());
        f.fillBasket();
        f.state->cart().setTable(QStringLiteral("T1"));
        // Replaced only after sign-in, so the session itself is healthy and the order is the one
        // thing refused.
        f.store.server.on("POST", createOrderPath, FakeReply::envelopeError(500, QStringLiteral("Kitchen closed")));
        f.agent.clearReceived();

        const auto outcome = await(f.state->placeOrder(true, QStringLiteral("Card")));
        QCOMPARE(outcome.errorText(), QStringLiteral("Kitchen closed"));
        QCOMPARE(f.state->cart().lineCount(), 2);
        QCOMPARE(f.state->cart().tableNameText(), QStringLiteral("T1"));
        // Absence cannot be polled for, so a wrongly sent job gets 50 ms to arrive before the
        // check.
        QTest::qWait(50);
        QVERIFY(f.printed().isEmpty());
        // The server dot turns red at once, not at the next refresh...
        QCOMPARE(f.state->error(), std::optional<QString>(QStringLiteral("Kitchen closed")));

        // ...and green again with the next order that goes through.
        f.store.acceptOrders();
        // The basket is not refilled: the lines kept from the refused order are what goes out now.
        QVERIFY(await(f.state->placeOrder(true, QStringLiteral("Card"))).ok());
        QVERIFY(!f.state->hasError());
    }

    // The back office takes the session back in the middle of a sale: nothing of the session is
    // dropped, and the same operator's password renews it for the calls that follow.
    void expiredSessionIsRenewedInPlace()
    {
        StateFixture f(false);
        // The user name is padded on purpose. Renewal asks for the password alone, so it depends
        // on the name remembered here, which must reach the server as "sam".
        QVERIFY(await(f.state->signIn(QStringLiteral("harbour"), QStringLiteral(" sam "), QStringLiteral("pw"))).ok());
        f.fillBasket();
        QSignalSpy reported(f.state.get(), &AppState::sessionExpiryReported);
        QSignalSpy renewed(f.state.get(), &AppState::sessionRenewed);
        f.store.server.on("POST", createOrderPath,
                          FakeReply::envelopeError(401, QStringLiteral("Current user did not login to the application!")));

        QVERIFY(!await(f.state->placeOrder(false, QStringLiteral("Cash"))).ok());
        QVERIFY(f.state->sessionExpired());
        QCOMPARE(reported.size(), 1);
        QCOMPARE(f.state->mode(), SessionMode::haldor);
        QCOMPARE(f.state->cart().lineCount(), 2);
        // Loads refused for the same reason say so again: the question stays due.
        QVERIFY(await(f.state->refreshAll()).ok());
        // The loads still succeed here although the session is marked expired, so there is no
        // second report. The refused order list below is what raises the count to 2.
        QCOMPARE(reported.size(), 1);
        f.store.server.on("GET", ordersPath, FakeReply::envelopeError(401, QStringLiteral("Not signed in")));
        // The outcome is ok even though the server refused: refreshOrders() handles the failure
        // itself, and it shows through the signal instead.
        QVERIFY(await(f.state->refreshOrders()).ok());
        QCOMPARE(reported.size(), 2);

        f.store.server.on("POST", loginPath, FakeReply::envelopeError(500, QStringLiteral("Invalid user name or password")));
        // A refused password leaves the session expired but intact, so the operator can simply try
        // again.
        QVERIFY(!await(f.state->renewSession(QStringLiteral("wrong"))).ok());
        QVERIFY(f.state->sessionExpired());
        QCOMPARE(renewed.size(), 0);

        f.store.server.on("POST", loginPath,
                          FakeReply::envelope({{"accessToken", "fresh-token"}, {"userId", 3}, {"expireInSeconds", 600}}));
        // Puts back the live order list that the 401 above replaced. Without it the loads would go
        // on being refused after the renewal.
        f.store.server.on("GET", ordersPath,
                          [&f](const RecordedRequest &) { return FakeReply::envelope(orderPage(f.store.orders)); });
        f.store.acceptOrders();
        // Forgets the first sign-in, so that constFirst() below finds the login made by the
        // renewal.
        f.store.server.clearRequests();
        QVERIFY(await(f.state->renewSession(QStringLiteral("pw"))).ok());
        QVERIFY(!f.state->sessionExpired());
        QCOMPARE(renewed.size(), 1);
        QVERIFY(!f.state->hasError());
        const Json login = f.store.server.requestsTo(loginPath).constFirst().json();
        QVERIFY(login.at("userNameOrEmailAddress") == "sam");
        QVERIFY(login.at("password") == "pw");
        QCOMPARE(f.state->cart().lineCount(), 2);

        QVERIFY(await(f.state->placeOrder(false, QStringLiteral("Cash"))).ok());
        // The last request is the retry. It has to carry the new token, which shows that renewal
        // reached the calls that follow and not just the expired flag.
        QCOMPARE(f.store.server.requestsTo(createOrderPath).constLast().header("Authorization"),
                 QByteArray("Bearer fresh-token"));
        QVERIFY(f.state->cart().isEmpty());
    }

    void withoutAgentNothingIsPrintedButOrderCompletes()
    {
        StateFixture f(false);
        QVERIFY(await(f.state->startDemo()).ok());
        f.fillBasket();
        const auto placed = await(f.state->placeOrder(true, QStringLiteral("Cash")));
        QVERIFY(placed.ok());
        QVERIFY(f.state->cart().isEmpty());
        QCOMPARE(f.state->orders().first().number, *placed.value);
        // The agent was listening all along, so an empty list means that nothing was sent, not
        // that nobody could receive it.
        QVERIFY(f.agent.receivedJson().isEmpty());
    }

    void olderLoadDoesNotOverwriteNewerOne()
    {
        StateFixture f(false);
        QVERIFY(await(f.state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());

        // A refresh starts; the back office holds its order list.
        f.store.server.on("GET", ordersPath, FakeReply::silence());
        bool refreshDone = false;
        // The pointers are parameters, not captures. Parameters are copied into the coroutine,
        // while captures stay in the lambda object, a temporary that is gone once this statement
        // ends, before the coroutine resumes.
        auto refresh = [](AppState *state, bool *done) -> QCoro::Task<> {
            co_await state->refreshAll();
            *done = true;
        }(f.state.get(), &refreshDone);
        QTRY_COMPARE(f.store.server.heldCount(), 1);
        QVERIFY(f.state->busy());
        // Taken before the order is placed, so it lists one order. Built any later it would match
        // the fresh list and the test would prove nothing.
        const Json staleList = orderPage(f.store.orders);

        // An order is placed meanwhile; the reload that follows it is held too.
        f.fillBasket();
        bool placedDone = false;
        auto place = [](AppState *state, bool *done) -> QCoro::Task<> {
            co_await state->placeOrder(false, QStringLiteral("Unpaid"));
            *done = true;
        }(f.state.get(), &placedDone);
        // Held requests are numbered as they arrive: 0 is the refresh, 1 the reload after the
        // order. The waits on the count fix that order.
        QTRY_COMPARE(f.store.server.heldCount(), 2);

        // The newer reload answers first, with the new order; then the stale one arrives.
        f.store.server.release(1, FakeReply::envelope(orderPage(f.store.orders)));
        QTRY_VERIFY(placedDone);
        QCOMPARE(f.state->orders().size(), 2);
        QVERIFY(f.state->busy()); // the first refresh still runs
        f.store.server.release(0, FakeReply::envelope(staleList));
        QTRY_VERIFY(refreshDone);

        // Applying the late answer would have cut the list back to one order. Busy ends only now,
        // when the last of the overlapping loads is done.
        QCOMPARE(f.state->orders().size(), 2);
        QCOMPARE(f.state->orders().first().number, QStringLiteral("2001"));
        QVERIFY(!f.state->busy());
        QVERIFY(!f.state->hasError());
    }

    void linesAddedDuringSubmissionStayInBasket()
    {
        StateFixture f(false);
        QVERIFY(await(f.state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        f.fillBasket();
        // A copy, since the live lines change when the order goes through.
        const QList<CartLine> before = f.state->cart().lines();
        f.store.server.on("POST", createOrderPath, FakeReply::silence());
        bool done = false;
        auto place = [](AppState *state, bool *finished) -> QCoro::Task<> {
            co_await state->placeOrder(false, QStringLiteral("Unpaid"));
            *finished = true;
        }(f.state.get(), &done);
        QTRY_COMPARE(f.store.server.heldCount(), 1);

        // The operator rings up the next customer's drink meanwhile.
        f.state->cart().add(before.first().selection);
        f.store.server.release(0, FakeReply::envelope({{"id", "o-5"}, {"number", 5}}));
        QTRY_VERIFY(done);
        // Only what was sent leaves the basket. Clearing it outright would leave no line and lose
        // the new drink, while leaving it alone would keep both old lines and charge the next
        // customer for them.
        QCOMPARE(f.state->cart().lineCount(), 1);
        QCOMPARE(f.state->cart().lines().first().qty, 1);
    }

    void languageChangeReachesTranslationsBeforeListeners()
    {
        StateFixture f(false);
        QString seen;
        // Reads the translation inside the listener, as a screen redrawing itself would. If the
        // signal came before the translations were switched, this would still be the English word.
        connect(f.state.get(), &AppState::settingsApplied, this, [&seen] { seen = Strings::t(QStringLiteral("Menu")); });
        // Only the config is touched: the state has to notice the change by itself.
        f.config->setLocaleCode(QStringLiteral("fa"));
        QCOMPARE(seen, QStringLiteral("منو"));
        QCOMPARE(Strings::currentLocale(), QStringLiteral("fa"));
    }

    // Support turns every area's detail on; even then the log carries no password, token or
    // customer details, while still telling what happened.
    void logKeepsSecretsOut()
    {
        StateFixture f;
        QLoggingCategory::setFilterRules(QStringLiteral("pos.*.debug=true"));
        // Installed before sign-in so that the login exchange is captured too.
        LogCapture capture;
        const QString password = QStringLiteral("Pa55-not-for-logs");
        QVERIFY(await(f.state->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), password)).ok());
        QVERIFY(f.agentConnected());
        f.fillBasket();
        f.state->cart().setCustomer(QStringLiteral("Ada Lovelace"), QStringLiteral("07700 900123"),
                                    QStringLiteral("1 Hidden Lane"));
        auto placed = await(f.state->placeOrder(true, QStringLiteral("Card")));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        // Waits for both print jobs, so that whatever is logged about sending them is in the
        // capture before it is searched.
        QTRY_COMPARE(f.printed().size(), 2);
        QVERIFY(await(f.state->signOut()).ok());
        QLoggingCategory::setFilterRules(QString());

        const QString log = LogCapture::lines.join(QLatin1Char('\n'));
        for (const QString &secret : {password, QStringLiteral("secret-token"), QStringLiteral("Ada Lovelace"),
                                      QStringLiteral("07700 900123"), QStringLiteral("1 Hidden Lane")})
            QVERIFY2(!log.contains(secret), qPrintable(secret + QStringLiteral(" is in the log:\n") + log));
        // Without these checks an empty log would pass the search for secrets. They show that the
        // capture worked and that the detail was switched on.
        QVERIFY2(log.contains(QStringLiteral("pos.api: POST /api/TokenAuth/Authenticate answered 200")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("pos.state: Order %1 placed").arg(*placed.value)), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("pos.agent: Sent print")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("pos.state: Signed out")), qPrintable(log));
    }

    // The sign-in screen needs nothing from the agent: the link opens with the first session, then
    // follows the address in the settings, and stays open after signing out.
    void agentLinkOpensWithTheFirstSession()
    {
        StateFixture f(false);
        f.config->setAgentUrl(f.agent.url());
        // An address alone does not open the link: it is set by now, but no session has started.
        QCOMPARE(f.state->agent().state(), AgentState::disabled);
        QVERIFY(await(f.state->startDemo()).ok());
        QVERIFY(f.agentConnected());
        // Emptying the address closes the link and setting it again reopens it, both within the
        // running session.
        f.config->setAgentUrl(QString());
        QTRY_COMPARE(f.state->agent().state(), AgentState::disabled);
        f.config->setAgentUrl(f.agent.url());
        QVERIFY(f.agentConnected());
        QVERIFY(await(f.state->signOut()).ok());
        // Compared at once instead of polled, so a link that dropped and had yet to reconnect
        // would fail here.
        QCOMPARE(f.state->agent().state(), AgentState::connected);
    }
};

// Runs on a QCoreApplication, so no display is needed, while sockets and timers still get an event
// loop.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_app_state.moc"
