#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class QWebSocket;
class PaymentWait;

namespace Agent {
Q_NAMESPACE

// The state of the link to the local agent, in the order the screens list it.
enum class AgentState
{
    disabled,     // no address configured; nothing is attempted
    connecting,   // a connection attempt is under way
    connected,    // the handshake completed; messages can be sent
    disconnected, // the link failed or was closed; a retry is pending unless disconnect() was called
};
Q_ENUM_NS(AgentState)

} // namespace Agent

using AgentState = Agent::AgentState;

// The durations the link works with. The product runs on the defaults; tests shrink them.
struct AgentTimings
{
    // What one second of the reconnection schedule (2, 4, 8, 16, then 30 s) lasts.
    std::chrono::milliseconds retryUnit = std::chrono::seconds(1);
    // How long a card payment waits for the agent's answer before it is cancelled.
    std::chrono::milliseconds paymentWait = std::chrono::seconds(180);
    // How long a payment whose wait ended without an approval (cancelled, timed out, link lost,
    // declined) is still listened for. A card terminal may still approve it after acknowledging the
    // cancel, and its own time-outs run longer than ours; so this runs well past the payment wait.
    std::chrono::milliseconds lateAnswerWait = std::chrono::minutes(15);
};

// The link to the local agent, the program on the shop's machine that prints tickets and drives
// card terminals. One WebSocket at a time; while an address is set a broken link is retried for
// ever with a growing delay. Messages are JSON objects; we write them with keys in a fixed order.
class AgentClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Agent::AgentState state READ state NOTIFY changed)
    Q_PROPERTY(QString stateLabel READ stateLabel NOTIFY changed)
    Q_PROPERTY(QString url READ url NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(bool hasLastError READ hasLastError NOTIFY changed)
    Q_PROPERTY(QStringList printers READ printers NOTIFY changed)
    Q_PROPERTY(QVariantList devices READ deviceList NOTIFY changed)

public:
    using Json = nlohmann::ordered_json;

    // The largest message taken from the agent. Its messages are small; a bigger one ends the link
    // (and is retried) instead of being buffered without bound.
    static constexpr quint64 maxMessageSize = 32 * 1024 * 1024;

    explicit AgentClient(AgentTimings timings = {}, QObject *parent = nullptr);
    ~AgentClient() override;

    // Takes effect for the next retry and the next payment.
    void setTimings(AgentTimings timings) { _timings = timings; }
    const AgentTimings &timings() const { return _timings; }

    // Points the link at an address. The same address while the link is on leaves it alone; any
    // other address tears the link down and connects anew; an empty one switches the link off.
    void configure(const QString &address);
    // Closes the link and cancels a pending retry. The address, the failure count, the last error
    // and the device lists stay. (Hides QObject::disconnect; use QObject::disconnect for signals.)
    void disconnect();

    // Writes one message while connected; returns false (and drops the message) otherwise.
    bool send(const Json &message);
    // Sends a print job of the named report with the business object as its data.
    bool print(const Json &businessObject, const QString &report);
    // Asks the agent's card terminal to take the amount and waits for its answer. Completes with the
    // agent's reply, or with a {"success": false, "message": ...} record when the agent is not
    // connected or does not answer in time.
    // The wait ends early when the link goes down ("Agent not connected") or the payment is cancelled
    // ("Payment cancelled"). Unless it ended with an approval, the payment is listened for on until
    // an approval comes or lateAnswerWait has passed: each answer for it then arrives as
    // latePaymentAnswer, and paymentClosed tells when nothing more is listened for.
    QCoro::Task<Json> payByCard(QString id, double total);
    // The operator calls a running payment off: the agent is asked to cancel it and its wait ends at
    // once. False when the cancel could not be sent (the wait ends all the same).
    bool cancelPayment(const QString &id);
    // How many payments that ended without an approval are listened for at most; beyond that the
    // oldest is given up (with a log line).
    static constexpr int maxUnansweredPayments = 20;
    // The payments still listened for after their wait ended, oldest first.
    QStringList unsettledPayments() const;

    AgentState state() const { return _state; }
    QString stateLabel() const { return labelOf(_state); }
    QString url() const { return _url; }
    // Empty while there is no error to report.
    QString lastError() const { return _lastError; }
    bool hasLastError() const { return !_lastError.isEmpty(); }
    QStringList printers() const { return _printers; }
    // The devices exactly as the agent sent them.
    const std::vector<Json> &devices() const { return _devices; }
    // The same, as values QML can read.
    QVariantList deviceList() const;
    // Failures since the last successful connection.
    int attempts() const { return _attempts; }
    // True while a reconnection is scheduled.
    bool retryPending() const { return _retryTimer.isActive(); }

    static QString labelOf(AgentState state);
    // The reconnection delay in seconds after the given number of earlier failures.
    static int retryDelaySeconds(int attempts);
    // The print job message for a report and its business object.
    static Json printMessage(const Json &businessObject, const QString &report);
    // True for a report given by GUID (36 hexadecimal digits and hyphens).
    static bool isReportGuid(const QString &report);
    // The text form of a JSON value: a string as it is, anything else as compact JSON.
    static QString textOf(const Json &value);
    // A card payment answer counts as approved when "success" is true, or "status" is "approved", or
    // "approved" is true.
    static bool isApproved(const Json &answer);
    static QVariant toVariant(const Json &value);

    // The readers of incoming frames, apart from the socket so they can be fed any bytes.
    // A frame's message: one JSON object in UTF-8 with its "action" (else its "type") normalised to
    // lower-case text; none for anything else, which is ignored without a report.
    static std::optional<Json> decodeFrame(const QByteArray &utf8);
    // The printer names of a "printers" message.
    static QStringList printersIn(const Json &message);
    // The devices of a device-list message: its object elements as sent.
    static std::vector<Json> devicesIn(const Json &message);
    static bool isDeviceListAction(const std::string &action);

Q_SIGNALS:
    // State, address, last error, printers or devices changed.
    void changed();
    // Every decoded incoming message, its "action" normalised to lower case. Delivered to those
    // connected when it arrives; nothing is replayed.
    void eventReceived(const nlohmann::ordered_json &message);
    // A reconnection was scheduled after the given delay.
    void retryScheduled(std::chrono::milliseconds delay);
    // The agent answered a card payment whose wait had already ended without an approval (cancelled,
    // timed out, link lost, declined). Every such answer comes here, a cancel's acknowledgement
    // included; one may be an approval: the card was charged and nobody waits for it.
    void latePaymentAnswer(const QString &id, const nlohmann::ordered_json &message);
    // Nothing more is listened for about this payment: it was approved, never reached the agent, or
    // the time for a late answer passed. An answer that still comes for it is only logged.
    void paymentClosed(const QString &id);
    // cancelPayment was called for this payment.
    void paymentCancelRequested(const QString &id);

private:
    void _connect();
    // `channel` is the channel that reported; none for a failure before any channel was opened.
    void _fail(const QString &error, const QWebSocket *channel = nullptr);
    void _onMessage(const QByteArray &utf8);
    void _set(AgentState state);
    // Stops listening to a channel and lets it go; with close it is closed first.
    void _release(QPointer<QWebSocket> &channel, bool close);
    void _onPaymentAnswer(const Json &message);
    // Ends a payment's wait at once (answered, or not), so that an answer arriving before its caller
    // resumes is already heard as a late one.
    void _endWait(PaymentWait *wait, std::optional<Json> reply = std::nullopt);
    void _followWait(PaymentWait *wait);
    // Listens on for a payment whose wait ended without an approval.
    void _listenLate(const QString &id, const QString &why);
    void _closePayment(const QString &id);
    static Json cancelMessage(const QString &id);

    struct UnsettledPayment
    {
        QString id;
        // Runs out when no answer is expected any more; owned by the client.
        QTimer *expiry = nullptr;
    };

    AgentTimings _timings;
    QString _url;
    AgentState _state = AgentState::disabled;
    QString _lastError;
    // The open channel, and the one given up by the last failure: a broken channel may report its
    // failure twice (a failed handshake, then the end of its stream), and both reports count.
    QPointer<QWebSocket> _channel;
    QPointer<QWebSocket> _failedChannel;
    // Raised whenever a channel is opened or given up, so reports of earlier channels are ignored.
    quint64 _generation = 0;
    QTimer _retryTimer;
    int _attempts = 0;
    QStringList _printers;
    std::vector<Json> _devices;
    // Payments whose answer is being waited for, oldest first, and those whose wait ended without an
    // approval, still listened for.
    QList<QPointer<PaymentWait>> _waits;
    QList<UnsettledPayment> _unsettled;
};
