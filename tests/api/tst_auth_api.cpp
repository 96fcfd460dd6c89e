/*
 * Checks signing in and out through AuthApi, over a real ApiClient and a fake back office. An
 * organisation name is first looked up and gives an optional tenant id, then the credentials are
 * posted, and the token and tenant id end up in the ApiClient, which puts them on later requests.
 * The tests therefore look in three places: the outcome, the state left in the client, and the
 * requests the server recorded. The failure cases matter as much as the successes, since they fix
 * which part of that state is cleared and which part stays.
 */
#include "api/auth_api.h"
#include "api/captcha.h"
#include "api_fixture.h"

#include <QFile>
#include <QTest>

using namespace testsupport;
using namespace std::chrono_literals;

// The declaration lives in the source file and not in the fixture header, so each test program
// with a FakeReply column needs its own.
Q_DECLARE_METATYPE(testsupport::FakeReply)

namespace {

// These routes have no leading slash, while recorded request lines do, so the expected lines add
// "POST /" or "GET /" in front.
const QString lookupPath = QStringLiteral("api/services/app/Account/IsTenantAvailable");
const QString authenticatePath = QStringLiteral("api/TokenAuth/Authenticate");
const QString sessionPath = QStringLiteral("api/services/app/Session/GetCurrentLoginInformations");
const QString logoutPath = QStringLiteral("api/TokenAuth/LogOut");

// As the rows below show, state 1 means available and 2 inactive, while 3 and unknown numbers mean
// not found. Without an id the "tenantId" member is left out altogether and not set to null.
Json tenantState(int state, std::optional<qint64> tenantId = std::nullopt)
{
    Json result = {{"state", state}};
    if (tenantId)
        result["tenantId"] = *tenantId;
    return result;
}

// The user id 12 and the lifetime 86400 are the values loginWithOrganisation expects back, so
// change them together. Only the token varies between tests.
Json tokenAnswer(const char *token)
{
    return {
        {"accessToken", token}, {"encryptedAccessToken", "enc"}, {"expireInSeconds", 86400}, {"userId", 12}};
}

} // namespace

// The captcha solver is the one object the tests share; each server test builds its own fixture
// and AuthApi. The last slot fixes that solve() yields nothing, which agrees with the null
// "captchaResponse" in the expected sign-in bodies.
class TestAuthApi : public QObject
{
    Q_OBJECT

    LoginCaptcha _captcha;

private Q_SLOTS:
    // An empty error marks a row that should succeed. The tenant id is compared only in those
    // rows, so the -1 in a failing row has no effect.
    void resolveTenant_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<qint64>("tenantId"); // -1: none
        QTest::addColumn<QString>("error");

        QTest::addRow("available") << " acme " << FakeReply::envelope(tenantState(1, 42)) << qint64(42) << "";
        QTest::addRow("available, plain answer")
            << "acme" << FakeReply::plain(tenantState(1, 5)) << qint64(5) << "";
        // Being available without an id is a success with no value, not an error; login has to
        // cope with that.
        QTest::addRow("available without id")
            << "acme" << FakeReply::envelope(tenantState(1)) << qint64(-1) << "";
        // A state of 1.0 is accepted as 1, so the number need not be written as an integer.
        QTest::addRow("state as a fraction")
            << "acme" << FakeReply::envelope({{"state", 1.0}, {"tenantId", 7}}) << qint64(7) << "";
        QTest::addRow("inactive") << "acme" << FakeReply::envelope(tenantState(2, 42)) << qint64(-1)
                                  << "This organisation is inactive.";
        // The message quotes the name exactly as typed, spaces included, although the request
        // itself carries the trimmed "acme".
        QTest::addRow("not found, name untrimmed") << " acme " << FakeReply::envelope(tenantState(3))
                                                   << qint64(-1) << "Organisation \" acme \" was not found.";
        // Whatever is not recognised ends as "not found": an unknown number, a missing state, an
        // answer that is a list, or no answer body at all.
        QTest::addRow("unknown state") << "acme" << FakeReply::envelope(tenantState(9)) << qint64(-1)
                                       << "Organisation \"acme\" was not found.";
        QTest::addRow("no state") << "acme" << FakeReply::envelope({{"tenantId", 3}}) << qint64(-1)
                                  << "Organisation \"acme\" was not found.";
        QTest::addRow("not an object") << "acme" << FakeReply::envelope(Json::array({1})) << qint64(-1)
                                       << "Organisation \"acme\" was not found.";
        QTest::addRow("nothing") << "acme" << FakeReply::empty(200) << qint64(-1)
                                 << "Organisation \"acme\" was not found.";
        // A member of the wrong type is treated differently from a missing one: the text "1" is
        // not converted, and the error names the member and both types.
        QTest::addRow("state as text is a type error")
            << "acme" << FakeReply::envelope({{"state", "1"}}) << qint64(-1)
            << "The server's answer has the wrong shape: \"state\" should be a number, but is text.";
        QTest::addRow("tenant id as text is a type error")
            << "acme" << FakeReply::envelope({{"state", 1}, {"tenantId", "42"}}) << qint64(-1)
            << "The server's answer has the wrong shape: \"tenantId\" should be a number, but is text.";
        QTest::addRow("server error passed on")
            << "acme" << FakeReply::html(502) << qint64(-1) << "Server error (502)";
    }

    void resolveTenant()
    {
        QFETCH(QString, name);
        QFETCH(FakeReply, reply);
        QFETCH(qint64, tenantId);
        QFETCH(QString, error);
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        f.server.on("POST", lookupPath, reply);

        const auto outcome = await(auth.resolveTenant(name));
        if (error.isEmpty()) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            // Translates the table's -1 into an empty optional before comparing.
            QCOMPARE(*outcome.value, tenantId < 0 ? std::nullopt : std::optional<qint64>(tenantId));
        } else {
            QCOMPARE(outcome.errorText(), error);
        }
        const RecordedRequest request = f.server.requests().value(0);
        QCOMPARE(request.line(), QStringLiteral("POST /") + lookupPath);
        // Checked for successful and failing rows alike: the name is trimmed in the body, so "
        // acme " is sent as "acme".
        QCOMPARE(request.body, "{\"tenancyName\":\"" + name.trimmed().toUtf8() + "\"}");
    }

    void ownRefusalsCarryNoStatus()
    {
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        // The reply itself is a successful one, and the refusal comes from the state inside it.
        // The exception must therefore carry no status, which separates it from a failure reported
        // by the server.
        f.server.on("POST", lookupPath, FakeReply::envelope(tenantState(2)));
        const auto e = errorAs<ApiException>(await(auth.resolveTenant(QStringLiteral("acme"))));
        QVERIFY(e);
        QCOMPARE(e->statusCode(), std::nullopt);
        QCOMPARE(e->details(), std::nullopt);
    }

    void blankOrganisationAsksNothing()
    {
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        // Three spaces trim to nothing, which means no organisation: the call succeeds with no id.
        // No reply is registered, since no request may be made.
        const auto outcome = await(auth.resolveTenant(QStringLiteral("   ")));
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, std::nullopt);
        QVERIFY(f.server.requests().isEmpty());
    }

    void loginWithOrganisation()
    {
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        // Stands for a token left from an earlier session. It has to be dropped before the lookup
        // is sent, not just replaced once the sign-in succeeds.
        f.client->setAccessToken(QStringLiteral("old-token"));
        f.server.on("POST", lookupPath, FakeReply::envelope(tenantState(1, 42)));
        f.server.on("POST", authenticatePath, FakeReply::envelope(tokenAnswer("new-token")));
        f.server.on("GET", sessionPath, FakeReply::envelope(Json::object()));

        // The organisation and the user name are trimmed, but the password goes out with its
        // spaces, because they may be part of it.
        const auto outcome = await(auth.login(
            QStringLiteral(" acme "), QStringLiteral("  alice@example.com "), QStringLiteral(" s3cret ")));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->userId, std::optional<qint64>(12));
        QCOMPARE(outcome.value->expireInSeconds, std::optional<qint64>(86400));
        QCOMPARE(f.client->accessToken(), std::optional<QString>(QStringLiteral("new-token")));
        QCOMPARE(f.client->tenantId(), std::optional<qint64>(42));

        const auto requests = f.server.requests();
        // The order is essential: the lookup supplies the tenant id that the sign-in request must
        // already carry as a header.
        QCOMPARE(f.server.lines(), QStringList({QStringLiteral("POST /") + lookupPath,
                                                QStringLiteral("POST /") + authenticatePath}));
        // The old token goes with neither request; the new tenant already goes with the sign-in.
        QVERIFY(!requests[0].hasHeader("Authorization"));
        QVERIFY(!requests[1].hasHeader("Authorization"));
        QCOMPARE(requests[1].header("Abp.TenantId"), QByteArray("42"));
        // The body is compared as a whole, so the order of the members counts, and
        // "captchaResponse" has to be present even though it is null.
        QCOMPARE(requests[1].body, QByteArray("{\"userNameOrEmailAddress\":\"alice@example.com\","
                                              "\"password\":\" s3cret \",\"tenancyName\":\"acme\","
                                              "\"captchaResponse\":null,\"rememberClient\":true}"));

        // Every later request carries the session.
        QVERIFY(await(auth.session()).ok());
        // last() picks the session request, which comes after the two sent by the sign-in.
        const RecordedRequest later = f.server.requests().last();
        QCOMPARE(later.header("Authorization"), QByteArray("Bearer new-token"));
        QCOMPARE(later.header("Abp.TenantId"), QByteArray("42"));

        // The token lives in memory only.
        QVERIFY(!f.settingsText().contains(QStringLiteral("new-token")));
    }

    void loginToTheHost()
    {
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        f.client->setTenantId(42); // from an earlier sign-in
        f.server.on("POST", authenticatePath, FakeReply::plain(tokenAnswer("host-token")));
        f.server.on("GET", sessionPath, FakeReply::envelope(Json::object()));

        // A blank organisation means the host, so the lookup is skipped and the sign-in is the
        // only request.
        const auto outcome =
            await(auth.login(QStringLiteral("  "), QStringLiteral("admin"), QStringLiteral("pw")));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(f.client->tenantId(), std::nullopt);
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("POST /") + authenticatePath});
        // The blank name is sent as null and not as an empty string.
        QCOMPARE(f.server.requests()[0].body,
                 QByteArray("{\"userNameOrEmailAddress\":\"admin\",\"password\":\"pw\",\"tenancyName\":null,"
                            "\"captchaResponse\":null,\"rememberClient\":true}"));
        // The tenant id from the earlier sign-in has to be cleared before this request, or the
        // credentials would be checked within tenant 42.
        QVERIFY(!f.server.requests()[0].hasHeader("Abp.TenantId"));
        QVERIFY(await(auth.session()).ok());
        QVERIFY(!f.server.requests().last().hasHeader("Abp.TenantId"));
    }

    void availableWithoutIdSignsInWithoutTenantHeader()
    {
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        // Available, but without an id: the sign-in goes ahead all the same.
        f.server.on("POST", lookupPath, FakeReply::envelope(tenantState(1)));
        f.server.on("POST", authenticatePath, FakeReply::envelope(tokenAnswer("t")));
        QVERIFY(await(auth.login(QStringLiteral("acme"), QStringLiteral("u"), QStringLiteral("p"))).ok());
        QCOMPARE(f.client->tenantId(), std::nullopt);
        QVERIFY(!f.server.requestsTo(authenticatePath).value(0).hasHeader("Abp.TenantId"));
        // The header is missing, yet the body still names the organisation. dump() gives JSON
        // text, hence the quotation marks in the expected value.
        QCOMPARE(f.server.requestsTo(authenticatePath).value(0).json()["tenancyName"].dump(),
                 std::string("\"acme\""));
    }

    // The test starts with tenant 7, and a successful lookup gives 42. A refused lookup leaves 7
    // in place, while a failure in the sign-in step leaves 42, so the tenant id is not rolled
    // back. The token is gone in each row.
    void failedLoginHoldsNoToken_data()
    {
        QTest::addColumn<FakeReply>("lookup");
        QTest::addColumn<FakeReply>("authenticate");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("authenticateSent");
        QTest::addColumn<qint64>("tenantAfter"); // -1: none

        const FakeReply available = FakeReply::envelope(tenantState(1, 42));
        QTest::addRow("inactive organisation")
            << FakeReply::envelope(tenantState(2)) << FakeReply::envelope(tokenAnswer("t"))
            << "This organisation is inactive." << false << qint64(7);
        QTest::addRow("unknown organisation")
            << FakeReply::envelope(tenantState(3)) << FakeReply::envelope(tokenAnswer("t"))
            << "Organisation \"acme\" was not found." << false << qint64(7);
        // An empty, missing or null token and an answer that is no object all lead to the same
        // message, even though the server reported success.
        QTest::addRow("empty token") << available << FakeReply::envelope(tokenAnswer(""))
                                     << "Sign-in failed: the server returned no access token." << true
                                     << qint64(42);
        QTest::addRow("no token") << available << FakeReply::envelope({{"userId", 1}})
                                  << "Sign-in failed: the server returned no access token." << true
                                  << qint64(42);
        QTest::addRow("null token") << available << FakeReply::envelope({{"accessToken", nullptr}})
                                    << "Sign-in failed: the server returned no access token." << true
                                    << qint64(42);
        QTest::addRow("answer not an object")
            << available << FakeReply::envelope("token-as-text")
            << "Sign-in failed: the server returned no access token." << true << qint64(42);
        QTest::addRow("wrong password")
            << available
            << FakeReply::envelopeError(500, QStringLiteral("Login failed!"),
                                        QStringLiteral("Invalid user name or password"))
            << "Login failed!\nInvalid user name or password" << true << qint64(42);
        // The token here is usable, but the user id has the wrong type. The whole answer is
        // refused and the token must not be kept, so nothing may be stored before the answer has
        // been read completely.
        QTest::addRow("user id as text")
            << available << FakeReply::envelope({{"accessToken", "t"}, {"userId", "12"}})
            << "The server's answer has the wrong shape: \"userId\" should be a number, but is text." << true
            << qint64(42);
    }

    void failedLoginHoldsNoToken()
    {
        QFETCH(FakeReply, lookup);
        QFETCH(FakeReply, authenticate);
        QFETCH(QString, error);
        QFETCH(bool, authenticateSent);
        QFETCH(qint64, tenantAfter);
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        f.client->setAccessToken(QStringLiteral("old"));
        f.client->setTenantId(7);
        f.server.on("POST", lookupPath, lookup);
        f.server.on("POST", authenticatePath, authenticate);

        const auto outcome =
            await(auth.login(QStringLiteral("acme"), QStringLiteral("u"), QStringLiteral("p")));
        QCOMPARE(outcome.errorText(), error);
        // The old token is dropped even when the lookup fails and no sign-in request is sent.
        QCOMPARE(f.client->accessToken(), std::nullopt);
        QCOMPARE(f.client->tenantId(), tenantAfter < 0 ? std::nullopt : std::optional<qint64>(tenantAfter));
        // Shows where the flow stopped: after a refused lookup the credentials must not have been
        // sent.
        QCOMPARE(!f.server.requestsTo(authenticatePath).isEmpty(), authenticateSent);
    }

    void session_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("error");

        QTest::addRow("name and surname")
            << FakeReply::envelope({{"user", {{"name", "Ada"}, {"surname", "Lovelace"}, {"userName", "ada"}}},
                                    {"tenant", {{"id", 42}, {"name", "Acme Pizza"}}}})
            << "Ada Lovelace"
            << "Acme Pizza"
            << "";
        // An empty part leaves no stray space: the result is "Lovelace" and not " Lovelace".
        QTest::addRow("empty name: surname alone")
            << FakeReply::envelope({{"user", {{"name", ""}, {"surname", "Lovelace"}, {"userName", "ada"}}}})
            << "Lovelace"
            << ""
            << "";
        // The user name is used only when neither name nor surname gives any text. A null tenant
        // is treated like a missing one and gives an empty tenant name.
        QTest::addRow("neither: user name")
            << FakeReply::envelope({{"user", {{"name", nullptr}, {"userName", "ada"}}}, {"tenant", nullptr}})
            << "ada"
            << ""
            << "";
        // Names are read leniently, so the number 7 becomes "7". The row with a text id below
        // shows that ids are not.
        QTest::addRow("numbers as text")
            << FakeReply::plain({{"user", {{"name", 7}}}, {"tenant", {{"name", 3}}}}) << "7"
            << "3"
            << "";
        QTest::addRow("no user") << FakeReply::envelope({{"tenant", {{"name", "Acme"}}}}) << ""
                                 << "Acme"
                                 << "";
        // An answer that is no object still succeeds, with both names empty. A "user" or "tenant"
        // that is present with the wrong type does fail, as the next two rows show.
        QTest::addRow("not an object") << FakeReply::envelope(Json::array()) << ""
                                       << ""
                                       << "";
        QTest::addRow("user not an object")
            << FakeReply::envelope({{"user", "ada"}}) << ""
            << ""
            << "The server's answer has the wrong shape: \"user\" should be an object, but is text.";
        QTest::addRow("tenant not an object")
            << FakeReply::envelope({{"tenant", Json::array()}}) << ""
            << ""
            << "The server's answer has the wrong shape: \"tenant\" should be an object, but is a list.";
        // The id is checked even though the expected result holds only names; one bad member fails
        // the whole answer.
        QTest::addRow("tenant id not a number")
            << FakeReply::envelope({{"tenant", {{"id", "x"}, {"name", "Acme"}}}}) << ""
            << ""
            << "The server's answer has the wrong shape: \"id\" should be a number, but is text.";
        QTest::addRow("expired session") << FakeReply::empty(401) << ""
                                         << ""
                                         << "Your session has expired. Please sign in again.";
    }

    void session()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, user);
        QFETCH(QString, tenant);
        QFETCH(QString, error);
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        f.server.on("GET", sessionPath, reply);

        const auto outcome = await(auth.session());
        // Stands before the early return so that the request is checked in the failing rows too.
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("GET /") + sessionPath});
        if (!error.isEmpty()) {
            QCOMPARE(outcome.errorText(), error);
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->userDisplayName, user);
        QCOMPARE(outcome.value->tenantName, tenant);
    }

    void logoutNeverFails_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addRow("ok") << FakeReply::envelope(nullptr);
        QTest::addRow("server error") << FakeReply::envelopeError(500, QStringLiteral("boom"));
        QTest::addRow("expired") << FakeReply::html(401);
        // This row ends only when the client's deadline runs out, which is why the test uses a
        // short one.
        QTest::addRow("silence") << FakeReply::silence();
    }

    void logoutNeverFails()
    {
        QFETCH(FakeReply, reply);
        ApiFixture f(300ms);
        AuthApi auth(*f.client, _captcha);
        f.client->setAccessToken(QStringLiteral("tok"));
        f.client->setTenantId(42);
        f.server.on("GET", logoutPath, reply);

        // The outcome is a success for each reply in the table, including the 500 and the timeout.
        QVERIFY(await(auth.logout()).ok());
        QCOMPARE(f.client->accessToken(), std::nullopt);
        // Signing out drops the token but keeps the tenant id.
        QCOMPARE(f.client->tenantId(), std::optional<qint64>(42));
        const RecordedRequest request = f.server.requests().value(0);
        QCOMPARE(request.line(), QStringLiteral("GET /") + logoutPath);
        // The sign-out request still needs the token, so it may be cleared from the client only
        // after the request has been built.
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
    }

    void logoutAgainstUnreachableServer()
    {
        ApiFixture f;
        AuthApi auth(*f.client, _captcha);
        QString deadBase;
        {
            // Its address is copied before the scope ends and the server is destroyed, so the
            // sign-out below finds nobody listening.
            FakeBackOffice gone;
            deadBase = gone.baseUrl();
        }
        f.config->setApiBaseUrl(deadBase);
        f.client->setAccessToken(QStringLiteral("tok"));
        QVERIFY(await(auth.logout()).ok());
        // Clearing the token must not depend on the server having heard the sign-out.
        QCOMPARE(f.client->accessToken(), std::nullopt);
    }

    void captchaGivesNothing()
    {
        const auto outcome = await(_captcha.solve());
        // Having no captcha answer is a success with an empty value, not an error. The outcome
        // holds an optional inside its own value, so ok() is checked before that value is read.
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, std::nullopt);
    }
};

// This file is a test program of its own, with its own main. It needs the event loop of a
// QCoreApplication for the network calls, but no display.
QTEST_GUILESS_MAIN(TestAuthApi)
#include "tst_auth_api.moc"
