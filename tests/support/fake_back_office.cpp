/*
 * Runs an HTTP server on the loopback address that logs each request and answers it from a table
 * of routes set by the test. A request enters through the server's missing handler and goes to
 * _answer, which records it, picks a reply, emits received() and then writes the reply or, for a
 * silent one, parks the responder in _held until release() is called. The FakeReply factories only
 * fill in fields; _write decides from those fields what goes on the wire. Paths are compared in
 * their percent-encoded form, without the query.
 */
#include "fake_back_office.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

namespace testsupport {

namespace {

QString normalisedPath(const QString &path)
{
    // With the slash added, "api/x" and "/api/x" name the same route.
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    // A method outside this list is logged as "UNKNOWN", and a route for "*" still answers it.
    default:
        return "UNKNOWN";
    }
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Header names are compared without regard to case, as HTTP requires, and the first match wins
    // when a header is repeated.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    // An absent header and one with an empty value both look empty here; hasHeader() tells them
    // apart.
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

nlohmann::ordered_json RecordedRequest::json() const
{
    // An empty or malformed body gives a discarded value instead of an exception, so callers
    // should test is_discarded() before reading it.
    return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
}

QString RecordedRequest::line() const
{
    // The result reads like "GET /a?x=1", and the question mark is left out when there is no
    // query.
    QString text = QString::fromLatin1(method) + QLatin1Char(' ') + path;
    if (!query.isEmpty())
        text += QLatin1Char('?') + QString::fromLatin1(query);
    return text;
}

FakeReply FakeReply::envelope(const nlohmann::ordered_json &result, int status)
{
    // Each pair with a text first becomes a key and its value, and nullptr becomes null. The
    // status sets only the HTTP code: "success" stays true whatever it is.
    nlohmann::ordered_json body = {{"result", result}, {"targetUrl", nullptr},         {"success", true},
                                   {"error", nullptr}, {"unAuthorizedRequest", false}, {"__abp", true}};
    return {status, QByteArray::fromStdString(body.dump())};
}

FakeReply FakeReply::envelopeError(int status, const QString &message, const QString &details)
{
    nlohmann::ordered_json error = {{"code", 0}, {"message", message.toStdString()}};
    // Without details the key is missing altogether, not present as "" or null.
    if (!details.isEmpty())
        error["details"] = details.toStdString();
    // The flag "unAuthorizedRequest" follows the HTTP status and is true for 401 alone; a 403
    // leaves it false.
    nlohmann::ordered_json body = {{"result", nullptr},
                                   {"targetUrl", nullptr},
                                   {"success", false},
                                   {"error", error},
                                   {"unAuthorizedRequest", status == 401},
                                   {"__abp", true}};
    return {status, QByteArray::fromStdString(body.dump())};
}

FakeReply FakeReply::plain(const nlohmann::ordered_json &value, int status)
{
    // The value is the whole body, with no envelope around it.
    return {status, QByteArray::fromStdString(value.dump())};
}

FakeReply FakeReply::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    return {status, body, contentType};
}

FakeReply FakeReply::html(int status)
{
    // The page is deliberately not JSON, so a client that parses every body meets one it cannot
    // read. _answer also uses it for its own 404 and 405.
    const QByteArray page = "<html><head><title>" + QByteArray::number(status) +
                            "</title></head><body><h1>Error " + QByteArray::number(status) +
                            "</h1><p>nginx</p></body></html>";
    return {status, page, "text/html"};
}

FakeReply FakeReply::empty(int status)
{
    // The content type is emptied along with the body, which makes _write pass no Content-Type
    // header.
    return {status, QByteArray(), QByteArray()};
}

FakeReply FakeReply::redirect(int status, const QByteArray &location)
{
    // A non-empty location is what makes _write send the Location header; the body stays empty.
    FakeReply reply = empty(status);
    reply.location = location;
    return reply;
}

FakeReply FakeReply::closedMidBody(int status, const QByteArray &body)
{
    // The body given here is the full one: _write announces its whole length and sends only the
    // first half.
    FakeReply reply{status, body};
    reply.cutOff = true;
    return reply;
}

FakeReply FakeReply::silence()
{
    // _answer parks the request when it sees this flag, and the client waits until release()
    // supplies the real reply.
    FakeReply reply;
    reply.silent = true;
    return reply;
}

FakeBackOffice::FakeBackOffice(QObject *parent)
    : QObject(parent)
{
    // No routes are registered with the server itself, so every request lands in this handler and
    // the table can change between requests. The responder is moved along because a silent reply
    // has to keep it after the handler returns.
    _server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        _answer(request, std::move(responder));
    });
    // Port 0 asks for a free port, and a result of 0 means that listening failed. The test program
    // is stopped there, as no test could reach the server.
    _port = _server.listen(QHostAddress::LocalHost, 0);
    if (_port == 0)
        qFatal("the fake back office cannot listen on 127.0.0.1");
}

FakeBackOffice::~FakeBackOffice() = default;

QString FakeBackOffice::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

void FakeBackOffice::on(const QByteArray &method, const QString &path, FakeReply reply)
{
    // The reply is captured by value, so each matching request gets the same one. Wrapping the
    // lambda in Handler selects the other overload.
    on(method, path, Handler([reply](const RecordedRequest &) { return reply; }));
}

void FakeBackOffice::on(const QByteArray &method, const QString &path, Handler handler)
{
    const QString key = normalisedPath(path);
    // Setting the same method and path again replaces the handler in place and keeps its position.
    // Position matters because _answer takes the first match: a "*" route added before a "GET"
    // route for the same path answers the GET too.
    for (Route &route : _routes) {
        if (route.method == method && route.path == key) {
            route.handler = std::move(handler);
            return;
        }
    }
    _routes.push_back({method, key, std::move(handler)});
}

void FakeBackOffice::methodNotAllowed(const QString &path)
{
    // This takes effect only for requests that no route matches, so a path can accept GET through
    // on() and answer 405 to the rest.
    _notAllowed.append(normalisedPath(path));
}

QList<RecordedRequest> FakeBackOffice::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    // Logged paths are percent-encoded, so a path with a space has to be given as "/a%20b".
    for (const RecordedRequest &request : _requests)
        if (request.path == normalisedPath(path))
            matching.append(request);
    return matching;
}

QStringList FakeBackOffice::lines() const
{
    QStringList list;
    for (const RecordedRequest &request : _requests)
        list.append(request.line());
    return list;
}

void FakeBackOffice::_answer(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // The request is logged before a route is looked up, so unmatched ones appear in the log too.
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.url().query(QUrl::FullyEncoded).toLatin1();
    recorded.headers = request.headers();
    recorded.body = request.body();
    _requests.append(recorded);

    // The 404 page stands unless a route or the 405 list replaces it.
    FakeReply reply = FakeReply::html(404);
    bool matched = false;
    for (const Route &route : _routes) {
        if (route.path == recorded.path && (route.method == "*" || route.method == recorded.method)) {
            reply = route.handler(recorded);
            matched = true;
            break;
        }
    }
    if (!matched && _notAllowed.contains(recorded.path))
        reply = FakeReply::html(405);

    // The request is already in the log here, but a silent one is not yet in _held, so release()
    // has to wait until this signal has been delivered.
    Q_EMIT received();

    if (reply.silent) {
        // The responder moves to the heap because the parameter ends with this call, and the
        // exchange has to stay open for release().
        _held.push_back({recorded.path, std::make_unique<QHttpServerResponder>(std::move(responder))});
        return;
    }
    _write(responder, reply);
}

void FakeBackOffice::release(int index, const FakeReply &reply)
{
    // The entry is moved out before it is erased, so the responder lives until the reply is
    // written. A bad index makes at() throw. Later entries move down by one: after release(0), the
    // request that was at index 1 is at 0.
    Held held = std::move(_held.at(static_cast<size_t>(index)));
    _held.erase(_held.begin() + index);
    _write(*held.responder, reply);
}

void FakeBackOffice::_write(QHttpServerResponder &responder, const FakeReply &reply)
{
    if (reply.cutOff) {
        // Written by hand: the server's own writer always sends what it announces.
        QTcpSocket *socket = responder.socket();
        // For a body of 10 bytes the header announces 10 and 5 are sent; for 7 bytes, 3 are sent.
        // The client therefore sees the connection end before the promised length. An empty body
        // has nothing to cut and arrives complete.
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " OK\r\nContent-Type: " +
                      reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\n\r\n" + reply.body.left(reply.body.size() / 2));
        socket->flush();
        // disconnectFromHost() lets data still waiting go out before it closes, so the first half
        // is not lost with the connection.
        socket->disconnectFromHost();
        return;
    }
    const auto status = QHttpServerResponder::StatusCode(reply.status);
    // The location is tested first, so a redirect goes out without a Content-Type even if the
    // reply has one set.
    if (!reply.location.isEmpty())
        responder.write(reply.body, {{"Location", reply.location}}, status);
    else if (reply.contentType.isEmpty())
        responder.write(reply.body, {}, status);
    else
        responder.write(reply.body, {{"Content-Type", reply.contentType}}, status);
}

} // namespace testsupport
