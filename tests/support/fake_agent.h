#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebSocketServer>
#include <functional>
#include <nlohmann/json.hpp>

class QWebSocket;

namespace testsupport {

// One frame the fake agent sends: text, or raw bytes in a binary frame.
struct AgentFrame
{
    enum class Kind
    {
        text,
        binary,
    };
    Kind kind = Kind::text;
    QByteArray data;

    static AgentFrame text(const QString &text) { return {Kind::text, text.toUtf8()}; }
    static AgentFrame binary(const QByteArray &bytes) { return {Kind::binary, bytes}; }
    static AgentFrame json(const nlohmann::ordered_json &message, Kind kind = Kind::text)
    {
        return {kind, QByteArray::fromStdString(message.dump())};
    }
};

// A real WebSocket peer on 127.0.0.1 standing in for the shop's local agent. It records every text
// frame it receives, answers with scripted frames, and can refuse or drop connections.
class FakeAgent : public QObject
{
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;
    using Responder = std::function<QList<AgentFrame>(const Json &request)>;

    explicit FakeAgent(QObject *parent = nullptr);
    ~FakeAgent() override;

    // Listens on 127.0.0.1; port 0 picks a free port. After stopListening(), listen(port()) reopens
    // the same address.
    bool listen(quint16 port = 0);
    // New connections to the port are then refused by the system; open connections stay.
    void stopListening();
    quint16 port() const { return _port; }
    QString url() const;

    // Answers every opening handshake with a refusal while set.
    void setRefuseHandshakes(bool refuse) { _refuseHandshakes = refuse; }
    // When a message with this "action" arrives, these frames go back to its sender, in order.
    void setReply(const QString &action, QList<AgentFrame> frames)
    {
        _replies.insert(action, std::move(frames));
    }
    // Called for every message that parses as JSON, after the scripted replies; its frames go back to
    // the sender.
    void setResponder(Responder responder) { _responder = std::move(responder); }

    // Frames to every connected client.
    void send(const AgentFrame &frame);
    void sendText(const QString &text) { send(AgentFrame::text(text)); }
    void sendBinary(const QByteArray &bytes) { send(AgentFrame::binary(bytes)); }
    void sendJson(const Json &message) { send(AgentFrame::json(message)); }

    // Closes every client with a close frame.
    void closeClients();
    // Drops every client's TCP connection without a close frame.
    void abortClients();

    int clientCount() const;
    // Handshakes completed, and handshakes refused, since start.
    int connectionCount() const { return _connections; }
    int refusedCount() const { return _refused; }

    // Every text frame received, in order of arrival.
    QStringList received() const { return _received; }
    // The received frames that parse as JSON.
    QList<Json> receivedJson() const;
    // The "action" of every received JSON message.
    QStringList receivedActions() const;
    void clearReceived() { _received.clear(); }

Q_SIGNALS:
    void clientConnected();
    void clientDisconnected();
    void handshakeRefused();
    void messageReceived(const QString &text);

private:
    void _onNewConnection();
    void _onText(QWebSocket *client, const QString &text);
    static void _write(QWebSocket *client, const AgentFrame &frame);

    QWebSocketServer _server;
    quint16 _port = 0;
    bool _refuseHandshakes = false;
    QMap<QString, QList<AgentFrame>> _replies;
    Responder _responder;
    QList<QPointer<QWebSocket>> _clients;
    int _connections = 0;
    int _refused = 0;
    QStringList _received;
};

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::AgentFrame)
