#include "agent_client.h"

#include "logging/log_categories.h"

#include <QCoroSignal>
#include <QStringDecoder>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

using Json = AgentClient::Json;

// Nesting deeper than this is no message of the agent's; refusing it keeps recursive readers of
// the decoded value (QML conversion, dumps) on a bounded stack.
constexpr int maxMessageDepth = 64;

struct TooDeep
{
};

// Compact JSON; text that is not valid UTF-8 is replaced rather than thrown at the caller.
std::string compact(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A message's action, for the log.
QString actionOf(const Json &message)
{
    const auto kind = message.is_object() ? message.find("action") : message.end();
    return kind != message.end() && kind->is_string() ? QString::fromStdString(kind->get<std::string>())
                                                      : QStringLiteral("(no action)");
}

std::optional<Json> parseObject(const QByteArray &utf8)
{
    try {
        Json parsed = Json::parse(utf8.cbegin(), utf8.cend(), [](int depth, Json::parse_event_t, Json &) {
            if (depth > maxMessageDepth)
                throw TooDeep{};
            return true;
        });
        if (parsed.is_object())
            return parsed;
    } catch (...) {
        // Anything that is not one JSON object is not a message: ignored without a report.
    }
    return std::nullopt;
}

Json failureRecord(const char *message)
{
    Json record = Json::object();
    record["success"] = false;
    record["message"] = message;
    return record;
}

Json action(const char *name)
{
    Json message = Json::object();
    message["action"] = name;
    return message;
}

// The list under `key`, or under "data" when `key` is absent or null; anything else is empty.
const Json &listOf(const Json &message, const char *key)
{
    static const Json empty = Json::array();
    auto it = message.find(key);
    if (it == message.end() || it->is_null())
        it = message.find("data");
    if (it == message.end() || !it->is_array())
        return empty;
    return *it;
}

} // namespace

// Collects the answer to one card payment; finished() fires once, on the answer, on time-out or
// when the client goes away.
class PaymentWait : public QObject
{
    Q_OBJECT

public:
    std::optional<Json> reply;
    bool clientGone = false;
    // The link went down while waiting: the terminal's answer can no longer reach us on it.
    bool linkLost = false;
    // The operator called the payment off.
    bool cancelled = false;
    bool done = false;

    void finish()
    {
        if (done)
            return;
        done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

AgentClient::AgentClient(AgentTimings timings, QObject *parent)
    : QObject(parent)
    , _timings(timings)
{
    _retryTimer.setSingleShot(true);
    QObject::connect(&_retryTimer, &QTimer::timeout, this, &AgentClient::_connect);
}

AgentClient::~AgentClient()
{
    _retryTimer.stop();
    ++_generation;
    // Not deleted here: this may run inside one of the channel's own signals.
    for (QPointer<QWebSocket> *channel : {&_channel, &_failedChannel}) {
        if (QWebSocket *socket = channel->data())
            socket->setParent(nullptr);
    }
    _release(_channel, true);
    _release(_failedChannel, false);
}

void AgentClient::configure(const QString &address)
{
    if (address == _url && _state != AgentState::disabled)
        return;
    disconnect();
    _url = address.trimmed();
    if (_url.isEmpty())
        _set(AgentState::disabled);
    else
        _connect();
}

void AgentClient::disconnect()
{
    _retryTimer.stop();
    // Whatever the channels given up here still report must not touch the state or schedule a retry.
    ++_generation;
    _release(_channel, true);
    _release(_failedChannel, false);
    if (_state != AgentState::disabled)
        _set(AgentState::disconnected);
}

bool AgentClient::send(const Json &message)
{
    if (!_channel || _state != AgentState::connected)
        return false;
    // The action only: print jobs carry customers' names, phones and addresses.
    qCDebug(lcAgent).noquote() << "Sent" << actionOf(message);
    _channel->sendTextMessage(QString::fromStdString(compact(message)));
    return true;
}

bool AgentClient::print(const Json &businessObject, const QString &report)
{
    return send(printMessage(businessObject, report));
}

QCoro::Task<AgentClient::Json> AgentClient::payByCard(QString id, double total)
{
    Json request = Json::object();
    request["action"] = "pos.pay";
    request["id"] = id.toStdString();
    request["total"] = total;
    request["code"] = "";
    request["number"] = 0;
    request["showDialog"] = false;
    if (!send(request)) {
        qCWarning(lcAgent) << "Card payment not started: the agent is not connected";
        co_return failureRecord("Agent not connected");
    }
    qCInfo(lcAgent).noquote() << "Card payment" << id << "requested, total" << total;

    // Listen before returning to the event loop, so no answer can slip past.
    auto wait = std::make_unique<PaymentWait>();
    PaymentWait *waitPtr = wait.get();
    QObject::connect(this, &AgentClient::eventReceived, waitPtr, [waitPtr, id](const Json &message) {
        // The caller resumes later, from the event loop; until then later answers must not replace
        // the first.
        if (waitPtr->done)
            return;
        const auto kind = message.find("action");
        if (kind == message.end() || (*kind != "pos.pay.result" && *kind != "pos.pay.cancelled"))
            return;
        const auto replyId = message.find("id");
        if (replyId != message.end() && !replyId->is_null() && textOf(*replyId) != id)
            return;
        waitPtr->reply = message;
        waitPtr->finish();
    });
    QObject::connect(this, &QObject::destroyed, waitPtr, [waitPtr] {
        waitPtr->clientGone = true;
        waitPtr->finish();
    });
    // Waiting on for the rest of the 180 s makes no sense once the link is gone: the answer would
    // have to come on it.
    QObject::connect(this, &AgentClient::changed, waitPtr, [this, waitPtr] {
        if (_state == AgentState::connected)
            return;
        waitPtr->linkLost = true;
        waitPtr->finish();
    });
    QObject::connect(this, &AgentClient::paymentCancelRequested, waitPtr, [waitPtr, id](const QString &cancelled) {
        if (cancelled != id)
            return;
        waitPtr->cancelled = true;
        waitPtr->finish();
    });
    QTimer::singleShot(_timings.paymentWait, waitPtr, [waitPtr] { waitPtr->finish(); });

    QPointer<AgentClient> self(this);
    _waitingPayments.append(id);
    co_await qCoro(waitPtr, &PaymentWait::finished);
    if (wait->clientGone || !self)
        co_return failureRecord("Agent not connected");
    _waitingPayments.removeOne(id);

    if (wait->reply) {
        qCInfo(lcAgent).noquote() << "Card payment" << id << "answered:" << actionOf(*wait->reply);
        co_return std::move(*wait->reply);
    }
    // From here on the terminal may still approve it; such a late answer is reported on its own.
    _unansweredPayments.removeAll(id);
    _unansweredPayments.append(id);
    while (_unansweredPayments.size() > maxUnansweredPayments)
        _unansweredPayments.removeFirst();
    if (wait->cancelled) {
        qCInfo(lcAgent).noquote() << "Card payment" << id << "cancelled by the operator";
        co_return failureRecord("Payment cancelled");
    }
    if (wait->linkLost) {
        qCWarning(lcAgent).noquote() << "Card payment" << id << "ended: the agent link went down";
        co_return failureRecord("Agent not connected");
    }
    send(cancelMessage(id));
    qCWarning(lcAgent).noquote() << "Card payment" << id << "timed out; cancel sent";
    co_return failureRecord("Payment timed out");
}

bool AgentClient::isApproved(const Json &answer)
{
    if (!answer.is_object())
        return false;
    const auto isTrue = [&answer](const char *key) {
        const auto found = answer.find(key);
        return found != answer.end() && found->is_boolean() && found->get<bool>();
    };
    const auto status = answer.find("status");
    return isTrue("success") || isTrue("approved") ||
           (status != answer.end() && status->is_string() && status->get<std::string>() == "approved");
}

bool AgentClient::cancelPayment(const QString &id)
{
    const bool sent = send(cancelMessage(id));
    Q_EMIT paymentCancelRequested(id);
    return sent;
}

AgentClient::Json AgentClient::cancelMessage(const QString &id)
{
    Json cancel = action("pos.pay.cancel");
    cancel["id"] = id.toStdString();
    return cancel;
}

void AgentClient::_onPaymentAnswer(const Json &message)
{
    if (_unansweredPayments.isEmpty())
        return;
    const auto replyId = message.find("id");
    QString id;
    if (replyId != message.end() && !replyId->is_null()) {
        id = textOf(*replyId);
        // A payment still waited for takes its own answer.
        if (_waitingPayments.contains(id) || !_unansweredPayments.contains(id))
            return;
    } else {
        // An answer without an id goes to a running payment when there is one, as a reply; otherwise
        // it can only be about the latest payment that got none.
        if (!_waitingPayments.isEmpty())
            return;
        id = _unansweredPayments.last();
    }
    _unansweredPayments.removeAll(id);
    qCWarning(lcAgent).noquote() << "Card payment" << id << "answered after its wait ended:" << actionOf(message);
    Q_EMIT latePaymentAnswer(id, message);
}

QVariantList AgentClient::deviceList() const
{
    QVariantList list;
    list.reserve(qsizetype(_devices.size()));
    for (const Json &device : _devices)
        list.append(toVariant(device));
    return list;
}

QString AgentClient::labelOf(AgentState state)
{
    switch (state) {
    case AgentState::disabled:
        return QStringLiteral("Disabled");
    case AgentState::connecting:
        return QStringLiteral("Connecting");
    case AgentState::connected:
        return QStringLiteral("Connected");
    case AgentState::disconnected:
        return QStringLiteral("Disconnected");
    }
    return QString();
}

QColor AgentClient::colorOf(AgentState state)
{
    switch (state) {
    case AgentState::disabled:
        return QColor::fromRgba(0xFF7A8794);
    case AgentState::connecting:
        return QColor::fromRgba(0xFFFB8C00);
    case AgentState::connected:
        return QColor::fromRgba(0xFF3DB24B);
    case AgentState::disconnected:
        return QColor::fromRgba(0xFFE53935);
    }
    return QColor();
}

int AgentClient::retryDelaySeconds(int attempts)
{
    return std::clamp(2 << std::clamp(attempts, 0, 4), 2, 30);
}

AgentClient::Json AgentClient::printMessage(const Json &businessObject, const QString &report)
{
    const std::string reportText = report.toStdString();
    Json message = action("print");
    if (isReportGuid(report))
        message["reportId"] = reportText;
    message["reportDescription"] = reportText;
    message["copies"] = 1;
    message["confirmPrint"] = false;
    message["businessObjectBase64"] =
        QByteArray::fromStdString(compact(businessObject)).toBase64().toStdString();
    return message;
}

bool AgentClient::isReportGuid(const QString &report)
{
    return report.size() == 36 && std::all_of(report.cbegin(), report.cend(), [](QChar c) {
               return c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') ||
                      (c >= u'A' && c <= u'F');
           });
}

QString AgentClient::textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(compact(value));
}

QVariant AgentClient::toVariant(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QVariant::fromValue(nullptr);
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return qint64(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return quint64(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        for (const Json &element : value)
            list.append(toVariant(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (const auto &[key, element] : value.items())
            map.insert(QString::fromStdString(key), toVariant(element));
        return map;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return QVariant();
}

void AgentClient::_connect()
{
    if (_url.isEmpty())
        return;
    _retryTimer.stop();
    _release(_failedChannel, false);
    _set(AgentState::connecting);

    const QUrl address(_url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        _fail(QStringLiteral("Invalid agent address: %1").arg(_url));
        return;
    }

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(maxMessageSize);
    socket->setMaxAllowedIncomingFrameSize(maxMessageSize);
    const quint64 generation = ++_generation;
    _channel = socket;

    QObject::connect(socket, &QWebSocket::connected, this, [this, socket, generation] {
        if (generation != _generation || _channel != socket)
            return;
        _attempts = 0;
        _lastError.clear();
        qCInfo(lcAgent).noquote() << "Connected to" << _url;
        _set(AgentState::connected);
        send(action("getprinters"));
        send(action("pos.devices"));
    });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket, generation](QAbstractSocket::SocketError) {
                         if (generation == _generation)
                             _fail(socket->errorString(), socket);
                     });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket, generation] {
        if (generation == _generation)
            _fail(QStringLiteral("closed"), socket);
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
        if (_channel == socket)
            _onMessage(text.toUtf8());
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                     [this, socket](const QByteArray &bytes) {
                         if (_channel == socket)
                             _onMessage(bytes);
                     });

    socket->open(address);
}

void AgentClient::_fail(const QString &error, const QWebSocket *channel)
{
    _lastError = error.isEmpty() ? QStringLiteral("Connection failed") : error;
    // One attempt is one step of the back-off. Qt reports a broken channel more than once (a refused
    // handshake comes as errors and then the end of the stream); the reports after its first only
    // update the error text, or each attempt would skip steps of the schedule.
    if (channel && channel != _channel) {
        Q_EMIT changed();
        return;
    }
    // Forget the channel without closing it; its frames are no longer read (see the frame handlers).
    if (_channel) {
        _release(_failedChannel, false);
        _failedChannel = _channel;
        _channel = nullptr;
    }
    if (_url.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    const std::chrono::milliseconds delay = _timings.retryUnit * retryDelaySeconds(_attempts);
    // The first failure in a row is news; the retries that follow, every 30 s at most, are not.
    if (_attempts == 0)
        qCInfo(lcAgent).noquote() << "No link to" << _url << QStringLiteral("(%1); retrying in").arg(_lastError)
                                  << delay.count() << "ms";
    else
        qCDebug(lcAgent).noquote() << "Still no link to" << _url << QStringLiteral("(%1); retrying in").arg(_lastError)
                                   << delay.count() << "ms";
    ++_attempts;
    _retryTimer.start(delay);
    Q_EMIT retryScheduled(delay);
    _set(AgentState::disconnected);
}

std::optional<AgentClient::Json> AgentClient::decodeFrame(const QByteArray &utf8)
{
    // Text frames arrive as valid UTF-8 already; a binary frame must be checked before it is read.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    std::optional<Json> decoded = parseObject(utf8);
    if (!decoded)
        return std::nullopt;
    Json &message = *decoded;

    auto source = message.find("action");
    if (source == message.end() || source->is_null())
        source = message.find("type");
    const QString kind =
        (source == message.end() || source->is_null()) ? QString() : textOf(*source).toLower();
    message["action"] = kind.toStdString();
    return decoded;
}

QStringList AgentClient::printersIn(const Json &message)
{
    QStringList names;
    for (const Json &element : listOf(message, "printers")) {
        if (!element.is_object()) {
            names.append(textOf(element));
            continue;
        }
        auto name = element.find("name");
        if (name == element.end() || name->is_null())
            name = element.find("id");
        names.append(name == element.end() ? QStringLiteral("null") : textOf(*name));
    }
    return names;
}

std::vector<AgentClient::Json> AgentClient::devicesIn(const Json &message)
{
    std::vector<Json> devices;
    for (const Json &element : listOf(message, "devices")) {
        if (element.is_object())
            devices.push_back(element);
    }
    return devices;
}

bool AgentClient::isDeviceListAction(const std::string &action)
{
    return action == "pos.devices" || action == "getposdevices" || action == "posdevices" ||
           action == "pos.device.list";
}

void AgentClient::_onMessage(const QByteArray &utf8)
{
    const std::optional<Json> message = decodeFrame(utf8);
    if (!message)
        return;
    const std::string &action = message->at("action").get_ref<const std::string &>();
    if (action == "printers") {
        _printers = printersIn(*message);
        Q_EMIT changed();
    } else if (isDeviceListAction(action)) {
        _devices = devicesIn(*message);
        Q_EMIT changed();
    }
    Q_EMIT eventReceived(*message);
    if (action == "pos.pay.result" || action == "pos.pay.cancelled")
        _onPaymentAnswer(*message);
}

void AgentClient::_set(AgentState state)
{
    _state = state;
    Q_EMIT changed();
}

void AgentClient::_release(QPointer<QWebSocket> &channel, bool close)
{
    QWebSocket *socket = channel.data();
    channel = nullptr;
    if (!socket)
        return;
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (close) {
        // A channel still in its handshake has nothing to say goodbye on.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close();
        else
            socket->abort();
    }
    socket->deleteLater();
}

#include "agent_client.moc"
