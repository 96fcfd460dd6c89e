#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace testsupport {

// One request as the fake back office received it.
struct RecordedRequest
{
    QByteArray method;                            // "GET", "POST", ...
    QString path;                                 // "/api/services/app/Olvento/GetCatalog"
    QByteArray query;                             // the query as sent, percent-encoded, without "?"
    QList<QPair<QByteArray, QByteArray>> headers; // in the order they arrived
    QByteArray body;

    // The value of a header (name compared without case), or a null QByteArray when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The body parsed as JSON, keys in their written order.
    nlohmann::ordered_json json() const;
    // "GET /path?query", for comparing request lines.
    QString line() const;
};

// One answer of the fake back office.
struct FakeReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    bool silent = false; // never answers: for time-outs
    QByteArray location; // a Location header, for redirects
    bool cutOff = false; // announces the whole body, sends its first half and closes the connection

    // {"result": ..., "targetUrl": null, "success": true, "error": null, "unAuthorizedRequest": false,
    // "__abp": true}
    static FakeReply envelope(const nlohmann::ordered_json &result, int status = 200);
    // An ABP error envelope; details are left out when empty.
    static FakeReply envelopeError(int status, const QString &message, const QString &details = QString());
    // The JSON value as it is, without envelope.
    static FakeReply plain(const nlohmann::ordered_json &value, int status = 200);
    // Raw bytes under a content type of your choosing.
    static FakeReply raw(int status, const QByteArray &body, const QByteArray &contentType);
    // An HTML error page, as a proxy or web server sends it.
    static FakeReply html(int status);
    static FakeReply empty(int status = 200);
    static FakeReply silence();
    // The connection closes half-way through the body, after headers that announce all of it.
    static FakeReply closedMidBody(int status, const QByteArray &body);
    static FakeReply redirect(int status, const QByteArray &location);
};

// A real HTTP server on 127.0.0.1 that stands in for the back office. Every request is recorded;
// each is answered by the handler registered for its method and path, else by a 404 HTML page.
class FakeBackOffice : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeBackOffice(QObject *parent = nullptr);
    ~FakeBackOffice() override;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    quint16 port() const { return _port; }

    // Answers `method` ("GET", "POST" or "*" for any) on `path` (with or without the leading "/").
    // A later registration for the same method and path replaces the earlier one.
    void on(const QByteArray &method, const QString &path, FakeReply reply);
    void on(const QByteArray &method, const QString &path, Handler handler);
    // Answers the path with 405 for every method not registered for it, as a server that knows the
    // path but not the method does.
    void methodNotAllowed(const QString &path);

    const QList<RecordedRequest> &requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    // The request lines ("GET /path?query") in the order received.
    QStringList lines() const;
    void clearRequests() { _requests.clear(); }

    // Answers held back (FakeReply::silence()), oldest first, by the path they were asked for.
    int heldCount() const { return static_cast<int>(_held.size()); }
    QString heldPath(int index) const { return _held.at(static_cast<size_t>(index)).path; }
    // Answers a held request now; it is then no longer held. Lets a test decide the order in
    // which overlapping requests complete.
    void release(int index, const FakeReply &reply);

Q_SIGNALS:
    void received();

private:
    void _answer(const QHttpServerRequest &request, QHttpServerResponder &&responder);

    struct Route
    {
        QByteArray method;
        QString path;
        Handler handler;
    };

    QHttpServer _server;
    quint16 _port = 0;
    std::vector<Route> _routes;
    QStringList _notAllowed;
    QList<RecordedRequest> _requests;
    struct Held
    {
        QString path;
        std::unique_ptr<QHttpServerResponder> responder;
    };
    static void _write(QHttpServerResponder &responder, const FakeReply &reply);
    std::vector<Held> _held; // silent answers, kept open
};

} // namespace testsupport
