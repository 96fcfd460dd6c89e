#pragma once

#include "api/json_readers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

class AppConfig;

// Query parameters in the order they are sent. A value's text form is sent; a null QVariant and
// every value whose text is empty are left out.
using ApiQuery = QList<QPair<QString, QVariant>>;
// Request headers in the order they are sent.
using ApiHeaders = QList<QPair<QByteArray, QByteArray>>;

// An answer as it came, before its body is read: large answers are read off the GUI thread.
struct ApiAnswer
{
    // Room the client leaves after a body it receives: the catalogue reader looks up to this far
    // past the end, and reads a body that has it in place instead of copying it.
    static constexpr qsizetype readerPadding = 64;

    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The one door to the back office: builds addresses and headers from the settings of the moment,
// sends GET and POST with a deadline, and turns each answer into a JSON value or an ApiException.
// It holds the session's bearer token and tenant id in memory only; neither is ever written anywhere.
class ApiClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    // `timeout` bounds every request from sending to the last byte of the answer.
    explicit ApiClient(AppConfig &config, std::chrono::milliseconds timeout = defaultTimeout);
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    AppConfig &config() const { return _config; }
    std::chrono::milliseconds timeout() const { return _timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }

    const std::optional<QString> &accessToken() const { return _accessToken; }
    void setAccessToken(std::optional<QString> token) { _accessToken = std::move(token); }
    std::optional<qint64> tenantId() const { return _tenantId; }
    void setTenantId(std::optional<qint64> id) { _tenantId = id; }

    // Requests sent and not yet answered, failed or timed out.
    int requestsInFlight() const { return _inFlight; }

    // Called after every request the server answered with success: the server is reachable.
    void setSuccessListener(std::function<void()> listener) { _successListener = std::move(listener); }

    // The server address, "/", the path without a leading "/", and the query form-encoded.
    QUrl uri(const QString &path, const ApiQuery &query = {}) const;
    // The headers every request carries, in order.
    ApiHeaders headers() const;

    // The answer's value after unwrapping the envelope; null for an empty body. Throws ApiException
    // for an answer outside 2xx, an unsuccessful envelope or a body that is not JSON (then the
    // UnreadableAnswerException kind, when the status said success), and HttpClientException when
    // no answer came.
    QCoro::Task<Json> get(QString path, ApiQuery query = {});
    // Sends `body` as compact UTF-8 JSON, keys in the order they were put in.
    QCoro::Task<Json> post(QString path, Json body);
    // A GET whose answer is handed over unread, whatever its status; throws HttpClientException
    // when no answer came. handle() turns it into what get() gives; it may run on any thread.
    QCoro::Task<ApiAnswer> fetch(QString path, ApiQuery query = {});
    static Json handle(const ApiAnswer &answer);

    // "fa" gives "fa-IR", "ar" gives "ar", anything else "en".
    static QString languageTag(const QString &localeCode);
    // A query value in text form; form encoding as a browser does it (space as "+").
    static QString queryText(const QVariant &value);
    static QByteArray formEncode(const QString &text);

    // Nesting deeper than this is no answer of the back office's; such a body counts as one that
    // does not parse, which keeps the recursive handling of JSON values on a bounded stack.
    static constexpr int maxAnswerDepth = 256;

private:
    // Starts the request; the reply belongs to the caller.
    QNetworkReply *_start(const QByteArray &verb, const QUrl &url, const QByteArray &body);
    QCoro::Task<ApiAnswer> _send(QByteArray verb, QUrl url, QByteArray body);
    void _answered();

    AppConfig &_config;
    std::chrono::milliseconds _timeout;
    QNetworkAccessManager _network;
    std::optional<QString> _accessToken;
    std::optional<qint64> _tenantId;
    std::function<void()> _successListener;
    int _inFlight = 0;
};
