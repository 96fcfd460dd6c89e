#include "api_client.h"

#include "api/api_exception.h"
#include "config/app_config.h"
#include "logging/log_categories.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// A request body that can be read only once. When a connection breaks after a request went out and
// before its answer, Qt sends the request again by itself (also a POST), and the server may already
// have acted on the first one: an order would be placed twice. With a body it cannot rewind, Qt
// fails the request instead, and the caller decides.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data)
        : _data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool atEnd() const override { return _position >= _data.size() && QIODevice::atEnd(); }
    qint64 bytesAvailable() const override { return _data.size() - _position + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, qint64(_data.size()) - _position);
        if (count <= 0)
            return _position >= _data.size() ? -1 : 0;
        std::memcpy(data, _data.constData() + _position, size_t(count));
        _position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _data;
    qint64 _position = 0;
};

QString statusMessage(int status)
{
    switch (status) {
    case 401:
        return QStringLiteral("Your session has expired. Please sign in again.");
    case 403:
        return QStringLiteral("You do not have permission for this action.");
    case 404:
        return QStringLiteral("Endpoint not found on the server.");
    case 405:
        return QStringLiteral("Method not allowed by the server.");
    default:
        return QStringLiteral("Server error (%1)").arg(status);
    }
}

// The body as text, by the answer's content type; none when the bytes do not decode.
std::optional<QString> decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mime = parts.value(0).trimmed().toLower();
    std::optional<QByteArray> charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype eq = parameter.indexOf('=');
        if (eq < 0 || parameter.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        charset = value;
    }

    std::optional<QStringConverter::Encoding> encoding;
    if (charset)
        encoding = QStringConverter::encodingForName(charset->constData());
    else if (mime == "application/json")
        encoding = QStringConverter::Utf8;
    if (!encoding)
        return QString::fromLatin1(body);

    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

struct TooDeep
{
};

// The body's JSON value; discarded when it does not parse or nests deeper than the bound.
Json parseAnswer(const QString &text)
{
    try {
        return Json::parse(
            text.toStdString(),
            [](int depth, Json::parse_event_t, Json &) {
                if (depth > ApiClient::maxAnswerDepth)
                    throw TooDeep{};
                return true;
            },
            false);
    } catch (const TooDeep &) {
        return Json(Json::value_t::discarded);
    }
}

QString secondsText(std::chrono::milliseconds duration)
{
    return QLocale::c().toString(double(duration.count()) / 1000.0, 'g', 6);
}

} // namespace

ApiClient::ApiClient(AppConfig &config, std::chrono::milliseconds timeout)
    : _config(config)
    , _timeout(timeout)
{
    // Every request carries the bearer token: a redirect may only lead back to the same server, or
    // the token would be handed to whoever the redirect names. TLS errors are never ignored.
    _network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

QString ApiClient::languageTag(const QString &localeCode)
{
    if (localeCode == QLatin1String("fa"))
        return QStringLiteral("fa-IR");
    if (localeCode == QLatin1String("ar"))
        return QStringLiteral("ar");
    return QStringLiteral("en");
}

QString ApiClient::queryText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

QByteArray ApiClient::formEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out.append(c);
        } else if (byte == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0xF]);
        }
    }
    return out;
}

QUrl ApiClient::uri(const QString &path, const ApiQuery &query) const
{
    QString relative = path;
    if (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    QByteArray address = (_config.apiBaseUrl() + QLatin1Char('/') + relative).toUtf8();

    QByteArray encoded;
    for (const auto &[name, value] : query) {
        const QString text = queryText(value);
        if (text.isEmpty())
            continue;
        if (!encoded.isEmpty())
            encoded.append('&');
        encoded.append(formEncode(name)).append('=').append(formEncode(text));
    }
    if (!encoded.isEmpty())
        address.append('?').append(encoded);
    return QUrl::fromEncoded(address);
}

ApiHeaders ApiClient::headers() const
{
    const QByteArray language = languageTag(_config.localeCode()).toUtf8();
    ApiHeaders list{
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Accept-Language", language},
        {"Abp.Localization.CultureName", language},
        {"X-Client-Os", "Windows"},
        {"X-Client-Device", (_config.brand().displayName + QStringLiteral(" POS")).toUtf8()},
    };
    if (_accessToken)
        list.append({"Authorization", "Bearer " + _accessToken->toUtf8()});
    if (_tenantId)
        list.append({"Abp.TenantId", QByteArray::number(*_tenantId)});
    return list;
}

QCoro::Task<Json> ApiClient::get(QString path, ApiQuery query)
{
    Json value = handle(co_await _send("GET", uri(path, query), QByteArray()));
    _answered();
    co_return value;
}

QCoro::Task<Json> ApiClient::post(QString path, Json body)
{
    Json value = handle(co_await _send("POST", uri(path), QByteArray::fromStdString(body.dump())));
    _answered();
    co_return value;
}

QCoro::Task<ApiAnswer> ApiClient::fetch(QString path, ApiQuery query)
{
    ApiAnswer answer = co_await _send("GET", uri(path, query), QByteArray());
    // Read elsewhere, possibly on another thread; a success status already says the server is back.
    if (answer.status >= 200 && answer.status < 300)
        _answered();
    co_return answer;
}

void ApiClient::_answered()
{
    if (_successListener)
        _successListener();
}

namespace {

// What is known of one exchange while it runs. Whether any of the request went out decides, for a
// failure, whether the server may have acted on it.
struct Exchange
{
    bool sent = false;
    bool timedOut = false;
    QByteArray body;
};

// Follows the reply into `exchange`. The body is taken out as it arrives, into one buffer sized from
// the announced length: reading a catalogue of a hundred megabytes only at the end would copy all of
// it at once on the screen's thread, long enough to freeze a frame.
void follow(QNetworkReply *reply, const std::shared_ptr<Exchange> &exchange)
{
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [exchange, reply] {
        if (exchange->body.capacity() == 0) {
            constexpr qint64 reserveLimit = 256 * 1024 * 1024;
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > 0)
                exchange->body.reserve(qsizetype(std::min(announced, reserveLimit)) + ApiAnswer::readerPadding);
        }
        exchange->body.append(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [exchange](qint64 sent, qint64) {
        if (sent > 0)
            exchange->sent = true;
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [exchange] { exchange->sent = true; });
}

// The deadline covers the whole exchange, not only silence between bytes: a server that trickles its
// answer is cut off all the same. The network thread reports progress through queued signals, so the
// deadline aborts through the queue as well: reports posted before it are counted first.
void armDeadline(QTimer &deadline, QNetworkReply *reply, const std::shared_ptr<Exchange> &exchange,
                 std::chrono::milliseconds timeout)
{
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [exchange, reply] {
        QMetaObject::invokeMethod(
            reply,
            [exchange, reply] {
                if (reply->isFinished())
                    return;
                exchange->timedOut = true;
                reply->abort();
            },
            Qt::QueuedConnection);
    });
    deadline.start(timeout);
}

} // namespace

QNetworkReply *ApiClient::_start(const QByteArray &verb, const QUrl &url, const QByteArray &body)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers())
        request.setRawHeader(name, value);
    if (verb == "GET")
        return _network.get(request);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *device = new OneShotBody(body);
    QNetworkReply *reply = _network.post(request, device);
    device->setParent(reply);
    return reply;
}

QCoro::Task<ApiAnswer> ApiClient::_send(QByteArray verb, QUrl url, QByteArray body)
{
    // Deleted later: the coroutine resumes from inside the reply's own finished() signal.
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(_start(verb, url, body));
    const auto exchange = std::make_shared<Exchange>();
    follow(reply.get(), exchange);
    const auto timeout = _timeout;
    QTimer deadline;
    armDeadline(deadline, reply.get(), exchange, timeout);

    QElapsedTimer elapsed;
    elapsed.start();
    ++_inFlight;
    co_await reply.get();
    --_inFlight;
    deadline.stop();

    // Only the method and the path: headers carry the token, bodies the password, and the query
    // is nobody's business in a log.
    const QString what = QString::fromLatin1(verb) + QLatin1Char(' ') + url.path();
    if (exchange->timedOut) {
        qCWarning(lcApi).noquote() << what << "timed out after" << elapsed.elapsed() << "ms"
                                   << (exchange->sent ? "(request sent)" : "(request not sent)");
        throw HttpClientException(
            HttpClientException::Kind::timeout,
            QStringLiteral("The server did not answer within %1 seconds.").arg(secondsText(timeout)),
            exchange->sent);
    }

    // Errors below the content range are the transport's own (refused, host not found, TLS, proxy):
    // there is no complete answer to read.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto error = reply->error();
    if (!status.isValid() || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)) {
        qCWarning(lcApi).noquote() << what << "failed before an answer, network error" << int(error)
                                   << (exchange->sent ? "(request sent)" : "(request not sent)");
        throw HttpClientException(HttpClientException::Kind::network, reply->errorString(), exchange->sent);
    }
    qCDebug(lcApi).noquote() << what << "answered" << status.toInt() << "in" << elapsed.elapsed() << "ms";

    exchange->body.append(reply->readAll());
    co_return ApiAnswer{status.toInt(), reply->rawHeader("Content-Type"), std::move(exchange->body)};
}

Json ApiClient::handle(const ApiAnswer &answer)
{
    const int status = answer.status;
    Json value;
    bool unreadable = false;
    if (!answer.body.trimmed().isEmpty()) {
        const auto text = decodeBody(answer.contentType, answer.body);
        if (text)
            value = parseAnswer(*text);
        if (!text || value.is_discarded()) {
            unreadable = true;
            value = nullptr;
        }
    }

    const bool succeeded = status >= 200 && status <= 299;

    if (value.is_object() && value.contains("__abp")) {
        const Json *success = JsonRead::find(value, "success");
        if (succeeded && success && success->is_boolean() && success->get<bool>()) {
            const Json *result = JsonRead::find(value, "result");
            return result ? *result : Json();
        }
        const Json *error = JsonRead::find(value, "error");
        const Json *message = error ? JsonRead::find(*error, "message") : nullptr;
        const Json *details = error ? JsonRead::find(*error, "details") : nullptr;
        throw ApiException(message && !message->is_null() ? JsonRead::textOf(*message)
                                                          : QStringLiteral("Request failed (%1)").arg(status),
                           status,
                           details && !details->is_null() ? std::optional(JsonRead::textOf(*details))
                                                          : std::nullopt);
    }

    if (succeeded) {
        // A body that is there but is not JSON comes from something between us and the back office
        // (a proxy's or a captive portal's page, a cut-off answer). Taking it for "nothing" would
        // report an order or a status change that may never have reached the server as done.
        if (unreadable)
            throw UnreadableAnswerException(QStringLiteral("The server's answer could not be read."), status,
                               QStringLiteral("Status %1, %2: the body is not JSON.")
                                   .arg(status)
                                   .arg(answer.contentType.isEmpty() ? QStringLiteral("no content type")
                                                              : QString::fromLatin1(answer.contentType)));
        if (const Json *result = JsonRead::find(value, "result"))
            return *result;
        return value;
    }
    throw ApiException(statusMessage(status), status);
}
