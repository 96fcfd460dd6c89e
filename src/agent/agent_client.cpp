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
    explicit PaymentWait(QString paymentId)
        : id(std::move(paymentId))
    {}

    const QString id;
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

// What ends a card payment's wait besides its answer: the client going away, the link going down,
// the operator cancelling, the wait running out.
void AgentClient::_followWait(PaymentWait *waitPtr)
{
    QObject::connect(this, &QObject::destroyed, waitPtr, [waitPtr] {
        waitPtr->clientGone = true;
        waitPtr->finish();
    });
    // Waiting on for the rest of the 180 s makes no sense once the link is gone: the answer would
    // have to come on it.
    QObject::connect(this, &AgentClient::changed, waitPtr, [this, waitPtr] {
        if (_state == AgentState::connected || waitPtr->done)
            return;
        waitPtr->linkLost = true;
        _endWait(waitPtr);
    });
    QObject::connect(this, &AgentClient::paymentCancelRequested, waitPtr,
                     [this, waitPtr](const QString &cancelled) {
                         if (cancelled != waitPtr->id || waitPtr->done)
                             return;
                         waitPtr->cancelled = true;
                         _endWait(waitPtr);
                     });
    // Done already when the client went first.
    QTimer::singleShot(_timings.paymentWait, waitPtr, [this, waitPtr] {
        if (!waitPtr->done)
            _endWait(waitPtr);
    });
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
        Q_EMIT paymentClosed(id);
        co_return failureRecord("Agent not connected");
    }
    qCInfo(lcAgent).noquote() << "Card payment" << id << "requested, total" << total;

    // Listen before returning to the event loop, so no answer can slip past. Answers reach the wait
    // through _onPaymentAnswer.
    auto wait = std::make_unique<PaymentWait>(id);
    PaymentWait *waitPtr = wait.get();
    _followWait(waitPtr);

    QPointer<AgentClient> self(this);
    _waits.append(waitPtr);
    co_await qCoro(waitPtr, &PaymentWait::finished);
    if (wait->clientGone || !self)
        co_return failureRecord("Agent not connected");

    if (wait->reply) {
        qCInfo(lcAgent).noquote() << "Card payment" << id << "answered:" << actionOf(*wait->reply)
                                  << (isApproved(*wait->reply) ? "(approved)" : "(not approved)");
        co_return std::move(*wait->reply);
    }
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

void AgentClient::_endWait(PaymentWait *wait, std::optional<Json> reply)
{
    if (wait->done)
        return;
    _waits.removeAll(QPointer<PaymentWait>(wait));
    const bool approved = reply && isApproved(*reply);
    QString why;
    if (reply)
        why = QStringLiteral("answered %1 without an approval").arg(actionOf(*reply));
    else if (wait->cancelled)
        why = QStringLiteral("cancelled");
    else if (wait->linkLost)
        why = QStringLiteral("link lost");
    else
        why = QStringLiteral("timed out");
    wait->reply = std::move(reply);
    // From here on the terminal may still approve it (also after a decline or a cancel it
    // acknowledged): such an answer is reported on its own.
    if (approved)
        _closePayment(wait->id);
    else
        _listenLate(wait->id, why);
    wait->finish();
}

void AgentClient::_listenLate(const QString &id, const QString &why)
{
    for (auto it = _unsettled.begin(); it != _unsettled.end(); ++it) {
        if (it->id == id) {
            delete it->expiry;
            _unsettled.erase(it);
            break;
        }
    }
    auto *expiry = new QTimer(this);
    expiry->setSingleShot(true);
    QObject::connect(expiry, &QTimer::timeout, this, [this, id] {
        qCWarning(lcAgent).noquote() << "Card payment" << id << "got no approval within"
                                     << _timings.lateAnswerWait.count() << "ms of its wait ending;"
                                     << "no answer is expected for it any more";
        _closePayment(id);
    });
    expiry->start(_timings.lateAnswerWait);
    _unsettled.append(UnsettledPayment{id, expiry});
    qCInfo(lcAgent).noquote() << "Card payment" << id << QStringLiteral("(%1):").arg(why)
                              << "listening for a late approval for" << _timings.lateAnswerWait.count()
                              << "ms";
    while (_unsettled.size() > maxUnansweredPayments) {
        const QString oldest = _unsettled.constFirst().id;
        qCWarning(lcAgent).noquote() << "Card payment" << oldest
                                     << "no longer listened for:" << maxUnansweredPayments
                                     << "newer payments ended without an approval";
        _closePayment(oldest);
    }
}

void AgentClient::_closePayment(const QString &id)
{
    for (auto it = _unsettled.begin(); it != _unsettled.end(); ++it) {
        if (it->id == id) {
            // Not deleted at once: this may run inside the timer's own signal.
            it->expiry->stop();
            it->expiry->deleteLater();
            _unsettled.erase(it);
            break;
        }
    }
    Q_EMIT paymentClosed(id);
}

QStringList AgentClient::unsettledPayments() const
{
    QStringList ids;
    for (const UnsettledPayment &payment : _unsettled)
        ids.append(payment.id);
    return ids;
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
    const auto replyId = message.find("id");
    const bool hasId = replyId != message.end() && !replyId->is_null();
    const QString id = hasId ? textOf(*replyId) : QString();
    // A payment being waited for takes its own answer; one without an id goes to the oldest of them.
    const auto waiting = std::find_if(_waits.cbegin(), _waits.cend(), [&](const QPointer<PaymentWait> &wait) {
        return wait && !wait->done && (!hasId || wait->id == id);
    });
    if (waiting != _waits.cend()) {
        _endWait(waiting->data(), message);
        return;
    }
    // Otherwise it is about a payment whose wait ended: the one it names, or, without an id, the
    // latest of them.
    const auto unsettled = std::find_if(_unsettled.cbegin(), _unsettled.cend(),
                                        [&](const UnsettledPayment &payment) { return payment.id == id; });
    const QString lateId = hasId ? (unsettled != _unsettled.cend() ? id : QString())
                                 : (_unsettled.isEmpty() ? QString() : _unsettled.constLast().id);
    const bool approved = isApproved(message);
    if (lateId.isEmpty()) {
        // Nothing to tie it to: a payment of another terminal, or one given up long ago. An approval
        // is money taken all the same, so it is said loudly.
        if (approved)
            qCCritical(lcAgent).noquote()
                << "The card terminal approved payment" << (hasId ? id : QStringLiteral("(no id)"))
                << "which is not expected (any more): check it on the card machine";
        else
            qCInfo(lcAgent).noquote() << "Card payment" << (hasId ? id : QStringLiteral("(no id)"))
                                      << "answered" << actionOf(message) << "but is not expected (any more)";
        return;
    }
    if (approved) {
        qCWarning(lcAgent).noquote() << "Card payment" << lateId
                                     << "approved after its wait ended:" << actionOf(message);
        Q_EMIT latePaymentAnswer(lateId, message);
        _closePayment(lateId);
        return;
    }
    // A decline or the acknowledgement of a cancel does not settle it: an approval may still follow.
    qCInfo(lcAgent).noquote() << "Card payment" << lateId
                              << "answered after its wait ended:" << actionOf(message)
                              << "(not approved; still listening)";
    Q_EMIT latePaymentAnswer(lateId, message);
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
