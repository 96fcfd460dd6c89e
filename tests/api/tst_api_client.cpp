/*
 * Drives ApiClient against a fake back office and checks both ends: the request the server
 * recorded, and the value or exception the caller gets back. Qt Test runs a slot ending in _data
 * first, then the slot of the same name once per row, where QFETCH reads the row's cells. Slots
 * that talk to the fake server build their own ApiFixture, so settings, session state and recorded
 * requests start afresh for each row. Within a slot the reply is registered before the request is
 * awaited, and the recorded requests are read after that.
 */
#include "api_fixture.h"

#include <QFile>
#include <QTest>

using namespace testsupport;
using namespace std::chrono_literals;

// Table cells travel through QVariant, so the column types must be known to the meta-type system.
// The macro specialises a global template and therefore has to stand outside any namespace, with
// the type's name fully qualified.
Q_DECLARE_METATYPE(ApiQuery)
Q_DECLARE_METATYPE(testsupport::FakeReply)

namespace {

// A query from plain literals.
ApiQuery q(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    // Entries are appended one by one in the order written; the expected addresses with two
    // parameters rely on that order.
    ApiQuery query;
    for (const auto &[name, value] : entries)
        query.append({QString::fromUtf8(name), value});
    return query;
}

// Builds the QString explicitly, so the variant holds text decoded as UTF-8 and does not depend on
// an implicit conversion from const char *.
QVariant text(const char *value)
{
    return QString::fromUtf8(value);
}

// Used wherever the address itself is not under test. It has no leading slash, so code that builds
// a full address or a redirect target from it adds one.
const QString path = QStringLiteral("api/services/app/Probe/Get");

// The names of `wanted` in the order they appear among `headers`.
QList<QByteArray> orderOf(const QList<QPair<QByteArray, QByteArray>> &headers,
                          const QList<QByteArray> &wanted)
{
    // The outer loop runs over the headers, so the result follows their order and not that of
    // `wanted`. With headers Host, accept, Accept-Language and wanted {Accept-Language, Accept} it
    // gives {Accept, Accept-Language}: the spelling comes from `wanted`, and Host is passed over.
    // A header sent twice appears twice and a missing one not at all, so both spoil a comparison
    // with the full list.
    QList<QByteArray> order;
    for (const auto &header : headers)
        for (const QByteArray &name : wanted)
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                order.append(name);
    return order;
}

} // namespace

// Qt Test finds the private slots through the meta-object. The class has no fields, so nothing is
// carried from one test to the next.
class TestApiClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uri_data()
    {
        // The expected column leaves out the server address, which is known only once the fake is
        // running; the test puts it in front.
        QTest::addColumn<QString>("requestPath");
        QTest::addColumn<ApiQuery>("query");
        QTest::addColumn<QString>("expected");

        const ApiQuery none;
        QTest::addRow("no query") << "api/x" << none << "/api/x";
        QTest::addRow("leading slash removed") << "/api/x" << none << "/api/x";
        // Zero is a value and stays, while an empty string takes its name with it: the result has
        // no "StoreId=" at the end.
        QTest::addRow("zero kept, empty store id dropped")
            << "api/x" << q({{"SkipCount", 0}, {"StoreId", QString()}}) << "/api/x?SkipCount=0";
        QTest::addRow("null value dropped")
            << "api/x" << q({{"StoreId", QVariant()}, {"MaxResultCount", 100}})
            << "/api/x?MaxResultCount=100";
        // When every entry is dropped, the question mark has to go as well.
        QTest::addRow("only empty values: no query at all")
            << "api/x" << q({{"StoreId", QString()}}) << "/api/x";
        QTest::addRow("space as plus, order kept")
            << "api/x" << q({{"MaxResultCount", 100}, {"Sorting", text("transactionTime desc")}})
            << "/api/x?MaxResultCount=100&Sorting=transactionTime+desc";
        // A literal plus must become %2B, because a bare plus stands for a space. The é is written
        // as its two UTF-8 bytes, C3 and A9, and the characters ~ _ . - pass unchanged.
        QTest::addRow("form encoding of reserved and non-ASCII")
            << "api/x" << q({{"q", QStringLiteral("a+b/c&d=e~f_g.h-i é")}})
            << "/api/x?q=a%2Bb%2Fc%26d%3De~f_g.h-i+%C3%A9";
        QTest::addRow("truth values as words") << "api/x" << q({{"flag", true}}) << "/api/x?flag=true";
    }

    void uri()
    {
        QFETCH(QString, requestPath);
        QFETCH(ApiQuery, query);
        QFETCH(QString, expected);
        ApiFixture f;

        // FullyEncoded matters: the default text form of a QUrl decodes some escapes, such as
        // %C3%A9 to é, and would hide what is really sent.
        QCOMPARE(f.client->uri(requestPath, query).toString(QUrl::FullyEncoded),
                 f.server.baseUrl() + expected);

        // ...and the same bytes reach the server.
        f.server.on("GET", QStringLiteral("api/x"), FakeReply::plain(nullptr));
        // One registration serves every row, since paths with and without the leading slash both
        // end up as /api/x and the query is not part of the route.
        QVERIFY(await(f.client->get(requestPath, query)).ok());
        // Comparing the whole list also proves that exactly one request was made.
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("GET ") + expected});
    }

    void uriKeepsThePathOfTheServerAddress()
    {
        ApiFixture f;
        // The base ends in two slashes and the path starts with one, yet a single slash may remain
        // between them, and the folder tenant-a must survive. Only the address is built here;
        // nothing is sent.
        f.config->setApiBaseUrl(QStringLiteral("https://pos.example.com/tenant-a//"));
        QCOMPARE(f.client->uri(QStringLiteral("/api/x")).toString(),
                 QStringLiteral("https://pos.example.com/tenant-a/api/x"));
    }

    void languageTag_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tag");
        // Of the codes listed, only fa gains a region. The codes ar and en go out as they are, and
        // a code outside these three falls back to en.
        QTest::addRow("fa") << "fa"
                            << "fa-IR";
        QTest::addRow("ar") << "ar"
                            << "ar";
        QTest::addRow("en") << "en"
                            << "en";
        QTest::addRow("other") << "de"
                               << "en";
        // The match is case-sensitive: "FA" counts as an unknown code and gets the fallback en,
        // not fa-IR.
        QTest::addRow("not normalised") << "FA"
                                        << "en";
    }

    void languageTag()
    {
        QFETCH(QString, locale);
        QFETCH(QString, tag);
        ApiFixture f;
        // The fixture has already built the client, so this also shows that the locale is not
        // fixed when the client is constructed.
        f.config->setLocaleCode(locale);
        f.server.on("GET", path, FakeReply::plain(nullptr));
        QVERIFY(await(f.client->get(path)).ok());

        // value(0) gives an empty record when nothing was received, so a missing request fails the
        // comparisons below instead of reading past the end of the list.
        const RecordedRequest request = f.server.requests().value(0);
        QCOMPARE(request.header("Accept-Language"), tag.toUtf8());
        QCOMPARE(request.header("Abp.Localization.CultureName"), tag.toUtf8());
    }

    void headersInOrder()
    {
        ApiFixture f;
        f.config->setLocaleCode(QStringLiteral("fa"));
        // The complete list is compared, which checks the order and also that no session header is
        // present while signed out.
        const ApiHeaders signedOut{
            {"Content-Type", "application/json"}, {"Accept", "application/json"},
            {"Accept-Language", "fa-IR"},         {"Abp.Localization.CultureName", "fa-IR"},
            {"X-Client-Os", "Windows"},           {"X-Client-Device", "Olvento POS"}};
        QCOMPARE(f.client->headers(), signedOut);

        f.client->setAccessToken(QStringLiteral("tok-123"));
        // This is 2^53 + 1, the first whole number a double cannot hold. An id that passed through
        // a double on its way would come out ending in 992.
        f.client->setTenantId(9007199254740993LL);
        // The session headers come after the fixed ones, the token before the tenant.
        ApiHeaders signedIn = signedOut;
        signedIn.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-123")));
        signedIn.append(qMakePair(QByteArray("Abp.TenantId"), QByteArray("9007199254740993")));
        QCOMPARE(f.client->headers(), signedIn);

        // On the wire, GET carries them too, Content-Type included, in the same order.
        f.server.on("GET", path, FakeReply::plain(nullptr));
        QVERIFY(await(f.client->get(path)).ok());
        const RecordedRequest request = f.server.requests().value(0);
        QList<QByteArray> names;
        for (const auto &header : signedIn)
            names.append(header.first);
        // Only the listed names are compared, so headers that belong to the connection, such as
        // Host, do not disturb the order check.
        QCOMPARE(orderOf(request.headers, names), names);
        for (const auto &[name, value] : signedIn)
            QCOMPARE(request.header(name), value);
    }

    void sessionHeadersFollowTheClientState()
    {
        // One client goes through three states: signed out, signed in, signed out again. The
        // headers have to be worked out for each request, or the third would still carry the
        // session of the second.
        ApiFixture f;
        // The wildcard method is needed because the last of the three requests is a POST.
        f.server.on("*", path, FakeReply::plain(nullptr));
        QVERIFY(await(f.client->get(path)).ok());
        f.client->setAccessToken(QStringLiteral("abc"));
        f.client->setTenantId(7);
        QVERIFY(await(f.client->get(path)).ok());
        // Clearing must remove the headers altogether; hasHeader below would still find one that
        // was sent empty.
        f.client->setAccessToken(std::nullopt);
        f.client->setTenantId(std::nullopt);
        QVERIFY(await(f.client->post(path, Json::object())).ok());

        const auto requests = f.server.requests();
        // A failed comparison leaves the slot at once, so the indexes below are reached only when
        // all three records exist.
        QCOMPARE(requests.size(), 3);
        QVERIFY(!requests[0].hasHeader("Authorization"));
        QVERIFY(!requests[0].hasHeader("Abp.TenantId"));
        QCOMPARE(requests[1].header("Authorization"), QByteArray("Bearer abc"));
        QCOMPARE(requests[1].header("Abp.TenantId"), QByteArray("7"));
        QVERIFY(!requests[2].hasHeader("Authorization"));
        QVERIFY(!requests[2].hasHeader("Abp.TenantId"));
    }

    void postSendsCompactJsonInKeyOrder()
    {
        ApiFixture f;
        f.server.on("POST", path, FakeReply::plain(nullptr));
        Json body = Json::object();
        // The keys are deliberately not in alphabetical order. A JSON type that sorts its keys
        // would put "alpha" first and fail the comparison below.
        body["zeta"] = "é";
        // A whole double has to keep its fraction and go out as 12.0, not 12.
        body["alpha"] = 12.0;
        body["id"] = 9007199254740993LL;
        body["none"] = nullptr;
        body["list"] = Json::array({1, "two"});
        QVERIFY(await(f.client->post(path, body)).ok());

        const RecordedRequest request = f.server.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.query, QByteArray());
        QCOMPARE(request.body,
                 QByteArray("{\"zeta\":\"\xC3\xA9\",\"alpha\":12.0,\"id\":9007199254740993,\"none\":null,"
                            "\"list\":[1,\"two\"]}"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    // An empty error marks a row that should succeed, and its status of 0 is then never read. In
    // the failing rows it is the value column that goes unread.
    void answers_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("value"); // the result as compact JSON, when it succeeds
        QTest::addColumn<int>("status");    // the ApiException's status, when it fails
        QTest::addColumn<QString>("error"); // the ApiException's text form, when it fails

        const Json list = Json::array({1, 2});
        QTest::addRow("envelope result") << FakeReply::envelope({{"a", 1}}) << "{\"a\":1}" << 0 << "";
        QTest::addRow("envelope without result")
            << FakeReply::plain({{"success", true}, {"__abp", true}}) << "null" << 0 << "";
        // The value of "__abp" has no influence here: the result 5 is taken out just as it is when
        // the member is true.
        QTest::addRow("envelope with __abp false still counts")
            << FakeReply::plain({{"result", 5}, {"success", true}, {"__abp", false}}) << "5" << 0 << "";
        QTest::addRow("plain list") << FakeReply::plain(list) << "[1,2]" << 0 << "";
        // Within 2xx a "result" member is unwrapped even without the "__abp" marker. The last row
        // shows that this does not hold for a 500.
        QTest::addRow("plain object with result")
            << FakeReply::plain({{"result", "x"}}) << "\"x\"" << 0 << "";
        QTest::addRow("plain object")
            << FakeReply::plain({{"items", list}}) << "{\"items\":[1,2]}" << 0 << "";
        QTest::addRow("plain scalar") << FakeReply::plain(1043) << "1043" << 0 << "";
        QTest::addRow("64-bit id exact")
            << FakeReply::plain({{"id", 9007199254740993LL}}) << "{\"id\":9007199254740993}" << 0 << "";
        QTest::addRow("whole double kept") << FakeReply::plain(12.0) << "12.0" << 0 << "";
        // An empty body, a 204 and a body of white space alone all succeed with JSON null.
        QTest::addRow("empty body") << FakeReply::empty(200) << "null" << 0 << "";
        QTest::addRow("204 no content") << FakeReply::empty(204) << "null" << 0 << "";
        QTest::addRow("blank body") << FakeReply::raw(200, " \r\n", "application/json") << "null" << 0 << "";
        // A page from a proxy or portal in place of the answer is no answer: never "nothing".
        QTest::addRow("not JSON") << FakeReply::raw(200, "OK", "text/plain") << "" << 200
                                  << "The server's answer could not be read.\nStatus 200, text/plain: the body "
                                     "is not JSON.";
        QTest::addRow("HTML page with 200")
            << FakeReply::html(200) << "" << 200
            << "The server's answer could not be read.\nStatus 200, text/html: the body is not JSON.";
        // Status 201 shows that the number in the text is taken from the reply itself and that
        // success codes other than 200 are read the same way.
        QTest::addRow("cut-off JSON") << FakeReply::raw(201, "{\"result\":[1,", "application/json") << "" << 201
                                      << "The server's answer could not be read.\nStatus 201, "
                                         "application/json: the body is not JSON.";
        // The brackets balance, so this is well-formed JSON, but 100000 lists inside one another
        // must end in the same error as unparsable text and not exhaust the stack.
        QTest::addRow("nested deeper than any answer")
            << FakeReply::raw(200, QByteArray(100000, '[') + QByteArray(100000, ']'), "application/json") << ""
            << 200 << "The server's answer could not be read.\nStatus 200, application/json: the body is not JSON.";

        QTest::addRow("500 envelope with details")
            << FakeReply::envelopeError(500, QStringLiteral("Invalid user name or password"),
                                        QStringLiteral("Check your spelling."))
            << "" << 500 << "Invalid user name or password\nCheck your spelling.";
        // An envelope without an error text is reported as "Request failed" with its status,
        // whereas a 500 without an envelope is reported as "Server error", as the rows further
        // down show.
        QTest::addRow("500 envelope without error")
            << FakeReply::plain({{"success", false}, {"__abp", true}}, 500) << "" << 500
            << "Request failed (500)";
        // A message that is a number is turned into text, so 42 becomes "42" and is not a type
        // error.
        QTest::addRow("envelope error message as number")
            << FakeReply::plain({{"success", false}, {"error", {{"message", 42}}}, {"__abp", true}}, 400)
            << "" << 400 << "42";
        // Empty details must not leave a line break after the message.
        QTest::addRow("envelope with empty details")
            << FakeReply::envelopeError(403, QStringLiteral("No."), QString()) << "" << 403 << "No.";
        QTest::addRow("200 envelope with success false")
            << FakeReply::envelopeError(200, QStringLiteral("Not allowed today")) << "" << 200
            << "Not allowed today";
        // In an envelope, success has to be stated: without the member the request counts as
        // failed, even with status 200 and a result present.
        QTest::addRow("200 envelope with success missing")
            << FakeReply::plain({{"result", 1}, {"__abp", true}}) << "" << 200 << "Request failed (200)";
        // The reverse case: a "success" of true cannot outweigh a status outside 2xx.
        QTest::addRow("success true outside 2xx")
            << FakeReply::plain({{"result", 1}, {"success", true}, {"__abp", true}}, 400) << "" << 400
            << "Request failed (400)";
        // From here on the reply is no envelope, so the text is chosen by status alone. 401, 403,
        // 404 and 405 have their own sentences, while 500 and 502 share one that includes the
        // number.
        QTest::addRow("401 plain") << FakeReply::empty(401) << "" << 401
                                   << "Your session has expired. Please sign in again.";
        QTest::addRow("403 html") << FakeReply::html(403) << "" << 403
                                  << "You do not have permission for this action.";
        QTest::addRow("404 html") << FakeReply::html(404) << "" << 404 << "Endpoint not found on the server.";
        QTest::addRow("405 html") << FakeReply::html(405) << "" << 405 << "Method not allowed by the server.";
        QTest::addRow("500 empty") << FakeReply::empty(500) << "" << 500 << "Server error (500)";
        QTest::addRow("502 html") << FakeReply::html(502) << "" << 502 << "Server error (502)";
        QTest::addRow("500 plain object with result")
            << FakeReply::plain({{"result", 1}}, 500) << "" << 500 << "Server error (500)";
    }

    void answers()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, value);
        QFETCH(int, status);
        QFETCH(QString, error);
        ApiFixture f;
        // The session is set beforehand so that the checks after the loop can show that neither a
        // 401 nor any other row changes it.
        f.client->setAccessToken(QStringLiteral("keep"));
        f.client->setTenantId(3);
        f.server.on("*", path, reply);

        // Both verbs get the same reply and must treat it alike.
        for (const bool viaPost : {false, true}) {
            const auto outcome = await(viaPost ? f.client->post(path, Json::object()) : f.client->get(path));
            if (error.isEmpty()) {
                QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
                QCOMPARE(QString::fromStdString(outcome.value->dump()), value);
            } else {
                const auto e = errorAs<ApiException>(outcome);
                // errorAs is empty for success and for any other exception type, so the printed
                // text tells which of these came instead.
                QVERIFY2(e, qPrintable(outcome.errorText()));
                QCOMPARE(e->statusCode(), std::optional<int>(status));
                QCOMPARE(e->toString(), error);
                QCOMPARE(outcome.errorText(), error);
            }
        }
        // A failed answer never signs anybody out by itself.
        QCOMPARE(f.client->accessToken(), std::optional<QString>(QStringLiteral("keep")));
        QCOMPARE(f.client->tenantId(), std::optional<qint64>(3));
        QCOMPARE(f.server.requests().size(), 2); // nothing retried
    }

    void exceptionTextForm()
    {
        QCOMPARE(ApiException(QStringLiteral("m")).toString(), QStringLiteral("m"));
        // Empty details count as none: the text is "m", without a line break after it.
        QCOMPARE(ApiException(QStringLiteral("m"), 500, QString()).toString(), QStringLiteral("m"));
        QCOMPARE(ApiException(QStringLiteral("m"), 500, QStringLiteral("d")).toString(),
                 QStringLiteral("m\nd"));
        // what() returns bytes, and the é shows that they are UTF-8.
        QCOMPARE(QString::fromUtf8(ApiException(QStringLiteral("é"), 1, QStringLiteral("d")).what()),
                 QStringLiteral("é\nd"));
        // Without a status in the constructor there is no value at all, not 0, so callers can tell
        // such an exception from one caused by a reply.
        QCOMPARE(ApiException(QStringLiteral("m")).statusCode(), std::nullopt);
    }

    void decodingByContentType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("value");

        // The same JSON string in two encodings: é is the two bytes C3 A9 in UTF-8 and the single
        // byte E9 in Latin-1. An E9 followed by a quotation mark is not valid UTF-8, which the
        // undecodable row depends on.
        const QByteArray utf8 = "\"caf\xC3\xA9\"";
        const QByteArray latin1 = "\"caf\xE9\"";
        QTest::addRow("json without charset is UTF-8")
            << QByteArray("application/json") << utf8 << "\"café\"";
        QTest::addRow("json type in upper case") << QByteArray("Application/JSON") << utf8 << "\"café\"";
        QTest::addRow("named charset") << QByteArray("application/json; charset=utf-8") << utf8 << "\"café\"";
        QTest::addRow("quoted charset")
            << QByteArray("application/json; charset=\"UTF-8\"") << utf8 << "\"café\"";
        // The named charset is obeyed even where it does not fit the bytes: read as Latin-1, C3
        // becomes Ã and A9 becomes ©.
        QTest::addRow("latin1 charset wins over json")
            << QByteArray("application/json; charset=iso-8859-1") << utf8 << "\"cafÃ©\"";
        QTest::addRow("latin1 bytes as json: undecodable")
            << QByteArray("application/json") << latin1 << "unreadable";
        QTest::addRow("other type without charset is latin1")
            << QByteArray("text/plain") << latin1 << "\"café\"";
        // A charset that is not recognised leads to Latin-1 and not back to the UTF-8 default of
        // JSON.
        QTest::addRow("unknown charset is latin1")
            << QByteArray("application/json; charset=x-unknown") << latin1 << "\"café\"";
        QTest::addRow("no content type is latin1") << QByteArray() << latin1 << "\"café\"";
    }

    void decodingByContentType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, value);
        ApiFixture f;
        f.server.on("GET", path, FakeReply::raw(200, body, contentType));
        const auto outcome = await(f.client->get(path));
        // A marker and not a decoded value. It cannot be mistaken for one, because each real value
        // in this table carries the quotation marks of a JSON string.
        if (value == QLatin1String("unreadable")) {
            const auto e = errorAs<ApiException>(outcome);
            QVERIFY2(e, qPrintable(outcome.errorText()));
            // message() holds just the first line; the status and content type follow in the
            // details, which differ by row.
            QCOMPARE(e->message(), QStringLiteral("The server's answer could not be read."));
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(QString::fromStdString(outcome.value->dump()), value);
    }

    void silentServerTimesOut()
    {
        // The deadline also appears in the expected text: 300 ms is shown as 0.3 seconds.
        ApiFixture f(300ms);
        f.server.on("*", path, FakeReply::silence());
        for (const bool viaPost : {false, true}) {
            const auto outcome = await(viaPost ? f.client->post(path, Json::object()) : f.client->get(path));
            // Without an answer there is no status to report, so a timeout arrives as
            // HttpClientException and not as ApiException.
            const auto e = errorAs<HttpClientException>(outcome);
            QVERIFY2(e, qPrintable(outcome.errorText()));
            QVERIFY(e->isTimeout());
            QCOMPARE(e->toString(), QStringLiteral("The server did not answer within 0.3 seconds."));
        }
        QCOMPARE(f.server.requests().size(), 2); // sent once each, never again
    }

    void productDeadlineIsThirtySeconds()
    {
        ApiFixture f;
        // This client is built without a timeout argument, so it shows the default and not the 400
        // ms that the fixture passes to its own.
        QCOMPARE(ApiClient(*f.config).timeout(), std::chrono::milliseconds(30000));
    }

    void unreachableServerIsTheClientsError()
    {
        ApiFixture f;
        // A port that was just listening and is now closed.
        QString deadBase;
        {
            // The inner scope destroys this server before the request is made, while deadBase
            // keeps its address.
            FakeBackOffice gone;
            deadBase = gone.baseUrl();
        }
        f.config->setApiBaseUrl(deadBase);
        const auto outcome = await(f.client->get(path));
        const auto e = errorAs<HttpClientException>(outcome);
        QVERIFY2(e, qPrintable(outcome.errorText()));
        // A refused connection must stay distinguishable from a deadline that ran out, though both
        // use the same exception type.
        QVERIFY(!e->isTimeout());
        QVERIFY(!e->toString().isEmpty());
    }

    void emptyServerAddressFailsInTheClient()
    {
        QTemporaryDir dir;
        Brand brand; // no default server address
        // Declared before the client, and so destroyed after it, because the client is built over
        // these settings.
        auto config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
        ApiClient client(*config, 400ms);
        // Confirms the starting condition; with any address present, the request below could fail
        // for a different reason.
        QCOMPARE(config->apiBaseUrl(), QString());
        const auto outcome = await(client.get(path));
        const auto e = errorAs<HttpClientException>(outcome);
        QVERIFY2(e, qPrintable(outcome.errorText()));
        QVERIFY(!e->isTimeout());
    }

    void redirectsStayOnTheSameServer()
    {
        ApiFixture f;
        f.client->setAccessToken(QStringLiteral("secret-token"));
        // This server has a working reply at the same path, so a redirect that was followed would
        // succeed visibly and not fail by chance.
        FakeBackOffice elsewhere;
        elsewhere.on("*", path, FakeReply::envelope("stolen"));
        // The target is a path without a host, so it stays on the same server. The redirect for
        // api/away names the other server in full.
        f.server.on("GET", QStringLiteral("api/moved"), FakeReply::redirect(302, "/" + path.toUtf8()));
        f.server.on("GET", path, FakeReply::envelope("here"));
        f.server.on("GET", QStringLiteral("api/away"),
                    FakeReply::redirect(302, (elsewhere.baseUrl() + QLatin1Char('/') + path).toUtf8()));

        const auto same = await(f.client->get(QStringLiteral("api/moved")));
        QVERIFY2(same.ok(), qPrintable(same.errorText()));
        QCOMPARE(same.value->get<std::string>(), std::string("here"));

        const auto away = await(f.client->get(QStringLiteral("api/away")));
        QVERIFY(errorAs<HttpClientException>(away));
        QVERIFY(elsewhere.requests().isEmpty()); // the token never reaches another server
    }

    void severalRequestsInFlight()
    {
        ApiFixture f;
        f.server.on("GET", QStringLiteral("api/a"), FakeReply::envelope("a"));
        f.server.on("GET", QStringLiteral("api/b"), FakeReply::envelope("b"));
        f.server.on("GET", QStringLiteral("api/c"), FakeReply::plain("c"));
        // QCoro tasks start running when they are called, so all three requests are under way
        // before the first is awaited.
        QCoro::Task<Json> a = f.client->get(QStringLiteral("api/a"));
        QCoro::Task<Json> b = f.client->get(QStringLiteral("api/b"));
        QCoro::Task<Json> c = f.client->get(QStringLiteral("api/c"));
        // Awaited in a different order from the one they were started in, with a distinct value
        // for each, so a result handed to the wrong task would show. Tasks can only be moved,
        // hence std::move.
        QCOMPARE(await(std::move(c)).value->get<std::string>(), std::string("c"));
        QCOMPARE(await(std::move(a)).value->get<std::string>(), std::string("a"));
        QCOMPARE(await(std::move(b)).value->get<std::string>(), std::string("b"));
    }
};

// Creates a QCoreApplication, which gives the network code its event loop without needing a
// display. The moc file is included below because a Q_OBJECT class defined in a source file needs
// its generated code in that same file.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
