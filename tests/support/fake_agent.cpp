/*
 * Runs a WebSocket server on the loopback address and plays the agent's side of the conversation.
 * An accepted socket is added to _clients and its text frames go to _onText, which logs them,
 * signals them and sends back the scripted frames, then those of the responder. The disconnected
 * handler takes a socket out of _clients again, so code that closes sockets has to allow for the
 * list changing under it. All of this runs on the event loop of the thread that owns the object.
 */
#include "fake_agent.h"

#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>

namespace testsupport {

FakeAgent::FakeAgent(QObject *parent)
    : QObject(parent)
    , _server(QStringLiteral("fake-agent"), QWebSocketServer::NonSecureMode)
{
    connect(&_server, &QWebSocketServer::newConnection, this, &FakeAgent::_onNewConnection);
    // The server emits this during the handshake and reads the answer as soon as the slot returns,
    // so the decision has to be made here, synchronously. A refused client never reaches
    // _onNewConnection and counts only in _refused.
    connect(&_server, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator *authenticator) {
                if (!_refuseHandshakes)
                    return;
                authenticator->setAllowed(false);
                ++_refused;
                Q_EMIT handshakeRefused();
            });
}

FakeAgent::~FakeAgent()
{
    // Each socket is disconnected from this object first, because abort() emits disconnected, and
    // that handler would change _clients during the loop and signal from an object being
    // destroyed. The sockets are deleted here since they are children of this object, which would
    // otherwise outlive the _server member.
    for (const QPointer<QWebSocket> &client : std::as_const(_clients)) {
        if (client) {
            client->disconnect(this);
            client->abort();
            delete client.data();
        }
    }
    _server.close();
}

bool FakeAgent::listen(quint16 port)
{
    // A failed listen leaves _port as it was. On success the real port is read back, because a
    // request for port 0 lets the system choose.
    if (!_server.listen(QHostAddress::LocalHost, port))
        return false;
    _port = _server.serverPort();
    return true;
}

void FakeAgent::stopListening()
{
    // _port is kept, so url() goes on naming the same address while nothing listens there.
    _server.close();
}

QString FakeAgent::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(_port);
}

void FakeAgent::send(const AgentFrame &frame)
{
    for (const QPointer<QWebSocket> &client : std::as_const(_clients)) {
        if (client)
            _write(client, frame);
    }
}

void FakeAgent::closeClients()
{
    // A copy is walked because closing a socket can lead to its disconnected handler, which
    // removes it from _clients.
    const auto clients = _clients;
    for (const QPointer<QWebSocket> &client : clients) {
        if (client)
            client->close();
    }
}

void FakeAgent::abortClients()
{
    // abort() emits disconnected before it returns, so the handler shrinks _clients during this
    // loop; the copy keeps the iteration valid.
    const auto clients = _clients;
    for (const QPointer<QWebSocket> &client : clients) {
        if (client)
            client->abort();
    }
}

int FakeAgent::clientCount() const
{
    int count = 0;
    for (const QPointer<QWebSocket> &client : _clients) {
        // A socket that is still closing remains in the list until disconnected arrives, so its
        // state is checked too.
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++count;
    }
    return count;
}

QList<FakeAgent::Json> FakeAgent::receivedJson() const
{
    QList<Json> messages;
    for (const QString &text : _received) {
        // With exceptions turned off, bad text gives a discarded value, which is skipped. Valid
        // JSON that is not an object, such as 5 or [1], is kept.
        Json parsed = Json::parse(text.toStdString(), nullptr, false);
        if (!parsed.is_discarded())
            messages.append(std::move(parsed));
    }
    return messages;
}

QStringList FakeAgent::receivedActions() const
{
    QStringList actions;
    for (const Json &message : receivedJson()) {
        // The order of the checks matters: reading a missing key from a const JSON value is
        // undefined, so contains() has to come first.
        if (message.is_object() && message.contains("action") && message["action"].is_string())
            actions.append(QString::fromStdString(message["action"].get<std::string>()));
    }
    return actions;
}

void FakeAgent::_onNewConnection()
{
    // One signal may stand for several waiting sockets, so the queue is drained until it returns
    // null.
    while (QWebSocket *client = _server.nextPendingConnection()) {
        // The server is the socket's first parent; taking it over ties its life to this object.
        client->setParent(this);
        _clients.append(client);
        ++_connections;
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString &text) { _onText(client, text); });
        // The socket leaves the list before clientDisconnected goes out, so listeners see the
        // lower clientCount(). It is deleted later because its own signal is still being
        // delivered.
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            _clients.removeAll(client);
            client->deleteLater();
            Q_EMIT clientDisconnected();
        });
        Q_EMIT clientConnected();
    }
}

void FakeAgent::_onText(QWebSocket *client, const QString &text)
{
    // The text is logged before the signal and before parsing, so listeners find it in received()
    // and text that is not JSON is kept as well.
    _received.append(text);
    Q_EMIT messageReceived(text);

    const Json message = Json::parse(text.toStdString(), nullptr, false);
    if (message.is_discarded())
        return;
    if (message.is_object() && message.contains("action") && message["action"].is_string()) {
        const QString action = QString::fromStdString(message["action"].get<std::string>());
        // value() gives an empty list for an action without a script, so nothing is sent and no
        // entry is created.
        for (const AgentFrame &frame : _replies.value(action))
            _write(client, frame);
    }
    // The responder also gets JSON without an "action", or JSON that is not an object, so it has
    // to check the shape itself.
    if (_responder) {
        for (const AgentFrame &frame : _responder(message))
            _write(client, frame);
    }
}

void FakeAgent::_write(QWebSocket *client, const AgentFrame &frame)
{
    // Binary data goes out byte for byte, while text is decoded from UTF-8 first.
    if (frame.kind == AgentFrame::Kind::binary)
        client->sendBinaryMessage(frame.data);
    else
        client->sendTextMessage(QString::fromUtf8(frame.data));
}

} // namespace testsupport
