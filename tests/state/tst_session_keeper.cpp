/*
 * Tests that drive a session keeper through sign-in, refresh, status change, sign-out and demo
 * mode against a fake back office held in the fixture. A test scripts the server's replies by
 * path, starts an operation and then checks the state the keeper publishes through its session
 * data. Overlapping operations are staged by giving a path a silent reply: the request stays held
 * on the server until the test releases it, so the test decides which one ends first. Each test
 * function builds its own fixture, so scripted replies and settings do not carry over to the next.
 */
#include "grill_store.h"
#include "state/session_keeper.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace grillstore;

namespace {

// The session keeper alone, signed in to a grill's back office with settings of the test's own.
struct KeeperFixture
{
    // Members are destroyed in reverse order of declaration, so the keeper goes first, then the
    // configuration, the store with its server, and the folder last. Keep the keeper below what it
    // was built on.
    QTemporaryDir dir;
    Store store;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<SessionKeeper> keeper;

    KeeperFixture()
    {
        config = grillConfig(dir, store.server.baseUrl(), QString());
        keeper = std::make_unique<SessionKeeper>(*config);
        keeper->api().setTimeout(std::chrono::seconds(5));
    }
};

} // namespace

class TestSessionKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What lives for a session (the journal, the payments, the basket) is set up before the session
    // is announced, so a screen that opens with the announcement finds it; and it is put away before
    // the signed-out state is announced.
    void sessionIsAnnouncedBetweenStartingAndStarted()
    {
        KeeperFixture f;
        QStringList events;
        // The flag is written as 0 or 1 by arg(), so the recorded text shows whether the data
        // already counted as signed in when the signal fired.
        connect(f.keeper.get(), &SessionKeeper::starting, this, [&](SessionMode mode) {
            events.append(QStringLiteral("starting %1 signed in %2").arg(valueName(mode)).arg(f.keeper->data().signedIn()));
        });
        connect(f.keeper.get(), &SessionKeeper::started, this, [&] { events.append(QStringLiteral("started")); });
        connect(f.keeper.get(), &SessionKeeper::ending, this, [&] {
            events.append(QStringLiteral("ending signed in %1").arg(f.keeper->data().signedIn()));
        });
        connect(&f.keeper->data(), &SessionData::sessionChanged, this, [&] {
            events.append(QStringLiteral("announced %1").arg(valueName(f.keeper->data().mode())));
        });
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        QVERIFY(f.keeper->repository());
        QVERIFY(await(f.keeper->signOut()).ok());
        QVERIFY(!f.keeper->repository());
        // The whole list is compared, so an extra or repeated signal fails as well as a wrong
        // order. During starting the mode is already passed as haldor while the data still says
        // signed out; during ending the data still says signed in, so listeners can use the
        // session before it goes.
        QCOMPARE(events, (QStringList{QStringLiteral("starting haldor signed in 0"), QStringLiteral("announced haldor"),
                                      QStringLiteral("started"), QStringLiteral("ending signed in 1"),
                                      QStringLiteral("announced signedOut")}));
    }

    // Nothing of a session may be sent while the address in use may be another server's: during a
    // connection test and while signing out.
    void sendingIsHeldWhileTheAddressMayChange()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        // With no answer to the logout request, signOut() stays suspended midway, which is the
        // moment to be checked.
        f.store.server.on("GET", logoutPath, FakeReply::silence());
        bool done = false;
        // The coroutine takes pointers as parameters instead of capturing: parameters are copied
        // into the coroutine's frame, while captures would live in the temporary lambda, which is
        // gone once this statement ends and before the coroutine resumes.
        auto signOut = [](SessionKeeper *keeper, bool *finished) -> QCoro::Task<> {
            co_await keeper->signOut();
            *finished = true;
        }(f.keeper.get(), &done);
        // Runs the event loop until the request has reached the server; checking the hold earlier
        // could look at a sign-out that has not got that far.
        QTRY_COMPARE(f.store.server.heldCount(), 1);
        QVERIFY(f.keeper->sendingHeld());
        f.store.server.release(0, FakeReply::envelope(nullptr));
        QTRY_VERIFY(done);
        QVERIFY(!f.keeper->sendingHeld());
    }

    // The session lookup only supplies names for display, so its failure does not fail the
    // sign-in. The names then fall back to what was typed: the user " sam " keeps its spaces and
    // the store is shown as "harbour".
    void failedSessionLookupStillSignsIn()
    {
        KeeperFixture f;
        f.store.server.on("GET", sessionPath, FakeReply::html(500));
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral(" sam "), QStringLiteral("pw"))).ok());
        QCOMPARE(f.keeper->data().mode(), SessionMode::haldor);
        QCOMPARE(f.keeper->data().operatorName(), QStringLiteral(" sam "));
        QCOMPARE(f.keeper->data().storeName(), QStringLiteral("harbour"));
    }

    // The lookup's refusal ends the sign-in before any catalogue request. The message quotes the
    // organisation as typed, " nowhere ", while the settings keep it trimmed as "nowhere".
    void failedLoginStaysSignedOutButKeepsOrganisation()
    {
        KeeperFixture f;
        f.store.server.on("POST", lookupPath, FakeReply::envelope({{"state", 3}}));
        const auto outcome = await(f.keeper->signIn(QStringLiteral(" nowhere "), QStringLiteral("sam"), QStringLiteral("pw")));
        QCOMPARE(outcome.errorText(), QStringLiteral("Organisation \" nowhere \" was not found."));
        QCOMPARE(f.keeper->data().mode(), SessionMode::signedOut);
        QCOMPARE(f.config->tenancyName(), QStringLiteral("nowhere"));
        QVERIFY(f.store.server.requestsTo(catalogPath).isEmpty());
    }

    void failingLoadKeepsPreviousData()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        const int categories = static_cast<int>(f.keeper->data().catalog().categories.size());
        const int tables = static_cast<int>(f.keeper->data().tables().size());
        // The server now has two orders while the keeper still shows one, so a partly applied
        // refresh would show up in the order count.
        f.store.orders.insert(f.store.orders.begin(), serverOrder("o-9", 1009));
        f.store.server.on("GET", floorPlanPath, FakeReply::envelopeError(500, QStringLiteral("Floor plan unavailable")));

        // The refresh reports ok even though the floor plan failed; the failure is found only in
        // the session data's error.
        QVERIFY(await(f.keeper->refreshAll()).ok());
        QCOMPARE(f.keeper->data().error(), std::optional<QString>(QStringLiteral("Floor plan unavailable")));
        QVERIFY(!f.keeper->data().busy());
        // None of the three results is applied, not even the orders that did load.
        QCOMPARE(f.keeper->data().orders().size(), 1);
        QCOMPARE(f.keeper->data().catalog().categories.size(), categories);
        QCOMPARE(f.keeper->data().tables().size(), tables);

        // A later successful refresh clears the error.
        f.store.server.on("GET", floorPlanPath, FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        QVERIFY(await(f.keeper->refreshAll()).ok());
        QVERIFY(!f.keeper->data().hasError());
        QCOMPARE(f.keeper->data().orders().size(), 2);
    }

    // Only a failure on the server's side turns the dot red: a refusal of what was sent shows the
    // server is up.
    void serverDotFollowsStatusChanges_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("red");
        QTest::addRow("server error") << 500 << true;
        // A 401 is red although it is a 4xx status like the 400 below, so the status class alone
        // does not decide the colour.
        QTest::addRow("session expired") << 401 << true;
        QTest::addRow("refused as invalid") << 400 << false;
    }

    void serverDotFollowsStatusChanges()
    {
        QFETCH(int, status);
        QFETCH(bool, red);
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        // first() needs a non-empty list, so this stops the test before the call below.
        QVERIFY(!f.keeper->data().orders().isEmpty());
        f.store.server.on("POST", setStatusPath, FakeReply::envelopeError(status, QStringLiteral("Not now")));
        // The caller gets a failure in every row; only the effect on the session's error differs.
        QVERIFY(!await(f.keeper->setOrderStatus(f.keeper->data().orders().first(), OrderStatus::complete)).ok());
        QCOMPARE(f.keeper->data().hasError(), red);
    }

    // A demo session has no server to expire it, and signing out forgets an expiry.
    void expiryEndsWithTheSession()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        f.store.server.on("GET", ordersPath, FakeReply::envelopeError(401, QStringLiteral("Not signed in")));
        // As with a full refresh, the call itself ends ok; the 401 is kept as the expired state.
        QVERIFY(await(f.keeper->refreshOrders()).ok());
        QVERIFY(f.keeper->sessionExpired());
        QVERIFY(await(f.keeper->signOut()).ok());
        QVERIFY(!f.keeper->sessionExpired());
        QVERIFY(f.keeper->signedInUser().isEmpty());
        QVERIFY(await(f.keeper->startDemo()).ok());
        // Nothing to renew: no sign-in goes out.
        QVERIFY(await(f.keeper->renewSession(QStringLiteral("pw"))).ok());
        QVERIFY(!f.keeper->sessionExpired());
        // The one login is the sign-in at the top; a renewal that reached the server would make it
        // two.
        QCOMPARE(f.store.server.requestsTo(loginPath).size(), 1);
    }

    // Two refreshes overlap and the later one is let go first. Busy has to last until both are
    // done: with one finished it is still true, with two it is false. A plain flag cleared by
    // whichever ends first would fail here.
    void busyUntilLastRefreshEnds()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        f.store.server.on("GET", floorPlanPath, FakeReply::silence());
        int finished = 0;
        auto run = [](SessionKeeper *state, int *count) -> QCoro::Task<> {
            co_await state->refreshAll();
            ++*count;
        };
        auto first = run(f.keeper.get(), &finished);
        auto second = run(f.keeper.get(), &finished);
        QTRY_COMPARE(f.store.server.heldCount(), 2);
        f.store.server.release(1, FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        QTRY_COMPARE(finished, 1);
        QVERIFY(f.keeper->data().busy());
        f.store.server.release(0, FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        QTRY_COMPARE(finished, 2);
        QVERIFY(!f.keeper->data().busy());
    }

    void signOutDuringLoadDropsItsResults()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        f.store.server.on("GET", ordersPath, FakeReply::silence());
        bool done = false;
        auto refresh = [](SessionKeeper *state, bool *finished) -> QCoro::Task<> {
            co_await state->refreshAll();
            *finished = true;
        }(f.keeper.get(), &done);
        QTRY_COMPARE(f.store.server.heldCount(), 1);
        QVERIFY(await(f.keeper->signOut()).ok());
        // The late reply carries valid orders, so the empty list below shows that they were
        // dropped, not that there were none.
        f.store.server.release(0, FakeReply::envelope(orderPage(f.store.orders)));
        QTRY_VERIFY(done);
        QCOMPARE(f.keeper->data().mode(), SessionMode::signedOut);
        QVERIFY(f.keeper->data().orders().isEmpty());
        QVERIFY(f.keeper->data().catalog().categories.isEmpty());
        // The abandoned refresh must still end its busy state, or the signed-out screen would stay
        // busy.
        QVERIFY(!f.keeper->data().busy());
    }

    // The catalogue is read off the GUI thread; a refresh started later supersedes an earlier one
    // still reading, and the earlier one's catalogue is never applied, nor its end shown as an error.
    void newerCatalogueLoadWins()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        f.store.server.on("GET", catalogPath, FakeReply::silence());
        bool olderDone = false;
        auto older = [](SessionKeeper *state, bool *done) -> QCoro::Task<> {
            co_await state->refreshAll();
            *done = true;
        }(f.keeper.get(), &olderDone);
        QTRY_COMPARE(f.store.server.heldCount(), 1);

        const Json newer = {{"categories", Json::array({{{"id", "new"}, {"name", "New menu"}}})}};
        // The new reply serves requests from now on; the one already held keeps waiting, so the
        // second refresh overtakes the first.
        f.store.server.on("GET", catalogPath, FakeReply::envelope(newer));
        QVERIFY(await(f.keeper->refreshAll()).ok());
        QCOMPARE(f.keeper->data().catalog().categories.size(), 1);
        QVERIFY(f.keeper->data().busy()); // the older refresh still waits

        // The older request now gets a good catalogue. The single category "new" must survive it,
        // with no error shown for the refresh that lost.
        f.store.server.release(0, FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        QTRY_VERIFY(olderDone);
        QCOMPARE(f.keeper->data().catalog().categories.size(), 1);
        QCOMPARE(f.keeper->data().catalog().categories.first().id, QStringLiteral("new"));
        QVERIFY(!f.keeper->data().hasError());
        QVERIFY(!f.keeper->data().busy());
    }

    void signOutDropsCatalogueBeingRead()
    {
        KeeperFixture f;
        QVERIFY(await(f.keeper->signIn(QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"))).ok());
        f.store.server.on("GET", catalogPath, FakeReply::silence());
        bool done = false;
        auto refresh = [](SessionKeeper *state, bool *finished) -> QCoro::Task<> {
            co_await state->refreshAll();
            *finished = true;
        }(f.keeper.get(), &done);
        QTRY_COMPARE(f.store.server.heldCount(), 1);
        QVERIFY(await(f.keeper->signOut()).ok());
        // The spy is attached after the sign-out, so a change signalled by the sign-out itself is
        // not counted. A count of 0 then means the late catalogue was not applied even for a
        // moment.
        QSignalSpy catalogChanges(&f.keeper->data(), &SessionData::catalogChanged);
        f.store.server.release(0, FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        QTRY_VERIFY(done);
        QCOMPARE(catalogChanges.count(), 0);
        QVERIFY(f.keeper->data().catalog().products.isEmpty());
        QVERIFY(!f.keeper->data().hasError());
        QVERIFY(!f.keeper->data().busy());
    }
};

// Runs the tests with an event loop but no GUI. The class with Q_OBJECT is defined in this .cpp,
// so its moc file has to be included after it.
QTEST_GUILESS_MAIN(TestSessionKeeper)
#include "tst_session_keeper.moc"
