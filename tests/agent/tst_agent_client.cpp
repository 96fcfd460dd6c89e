/*
 * Tests an agent client against agents run inside the test, from its back-off after failures to
 * card payments whose answers come late. A typical test starts a fake agent, links the client to
 * it with connectTo, then sends frames with deliver, which returns once a marker message shows
 * that the earlier ones were handled. Messages are often compared as compact JSON text, so the
 * order of keys counts as well as their values. Time is scaled down through AgentTimings, where
 * one retry unit stands for a second of the back-off schedule. Functions ending in _data fill the
 * rows that their namesake then runs on.
 */
#include "agent/agent_client.h"
#include "support/fake_agent.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>

using namespace std::chrono_literals;
using testsupport::AgentFrame;
using testsupport::FakeAgent;
using Json = nlohmann::ordered_json;

namespace {

// JSON written with single quotes, to keep the test tables readable.
Json js(const char *text)
{
    // Every single quote becomes a double one, so a table text cannot hold an apostrophe inside a
    // value. Text that is not JSON after the swap makes parse throw, which is why broken frames
    // are written with AgentFrame::text or AgentFrame::binary instead.
    std::string json(text);
    std::replace(json.begin(), json.end(), '\'', '"');
    return Json::parse(json);
}

// The JSON on one line without spaces. Json is the ordered kind, so keys come out in the order
// they were added, and comparing two such texts checks that order too.
QString compact(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// Goes through the client's own conversion, so a field is read here by the same rule as in the
// client.
QString text(const Json &value)
{
    return AgentClient::textOf(value);
}

// Short enough to run the whole back-off schedule in a moment.
constexpr auto testRetryUnit = 10ms;

// The unit takes the place of the second in the retry schedule, so the first wait of 2 s lasts 20
// ms and the longest, 30 s, lasts 300 ms. The payment wait is real time: tests that end a payment
// in another way pass 60s, so that a timeout cannot be what ended it. The third field, how long
// late answers are listened for, keeps its default.
AgentTimings fastTimings(std::chrono::milliseconds paymentWait = 5s)
{
    return AgentTimings{testRetryUnit, paymentWait};
}

// Reads the first argument of each recorded signal, so the spy must watch a signal that carries a
// delay there.
QList<std::chrono::milliseconds> delaysOf(const QSignalSpy &spy)
{
    QList<std::chrono::milliseconds> delays;
    for (const QList<QVariant> &arguments : spy)
        delays.append(arguments.at(0).value<std::chrono::milliseconds>());
    return delays;
}

// The spy must watch a signal whose first argument is the message. The list keeps the order of
// arrival.
QList<Json> eventsOf(const QSignalSpy &spy)
{
    QList<Json> events;
    for (const QList<QVariant> &arguments : spy)
        events.append(arguments.at(0).value<Json>());
    return events;
}

// An agent that completes the opening handshake by hand, so that it can write frames a real
// WebSocket server never would.
class RawAgent
{
public:
    // No port is named, so the system picks a free one, and url() is of use only after this call.
    bool listen() { return _server.listen(QHostAddress::LocalHost); }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(_server.serverPort()); }

    // Takes the next connection and answers its handshake. A test calls it again for a reconnect;
    // _peer then moves to the new socket, and writeFrame writes there. Both waits run the event
    // loop, which the client in the same thread needs to get on with its side, and each gives up
    // after 5 s.
    bool accept()
    {
        if (!QTest::qWaitFor([&] { return _server.hasPendingConnections(); }, 5000))
            return false;
        // The socket belongs to the server, which deletes it when it goes; _peer only watches it.
        _peer = _server.nextPendingConnection();
        QByteArray request;
        if (!QTest::qWaitFor(
                [&] {
                    // The request may come in pieces, so they are gathered until the blank line
                    // that ends the HTTP header.
                    request += _peer->readAll();
                    return request.contains("\r\n\r\n");
                },
                5000))
            return false;
        QByteArray key;
        for (const QByteArray &line : request.split('\n')) {
            // Header names may be written in any case, so a lowered copy is compared. The key
            // itself is cut from the line as sent, because Base64 depends on case. Trimming takes
            // off the space after the colon and the carriage return that the split leaves.
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(line.indexOf(':') + 1).trimmed();
        }
        // The client takes the upgrade only when this value fits the key it sent: the SHA-1 of
        // that key joined to the fixed text the WebSocket standard names, in Base64.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                .toBase64();
        _peer->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Accept: " +
                     accept + "\r\n\r\n");
        return true;
    }

    // One unmasked frame of at most 125 bytes: 0x1 text, 0x2 binary.
    void writeFrame(quint8 opcode, const QByteArray &payload)
    {
        // 0x80 marks the frame as the last of its message. The length goes straight into the
        // second byte, which works up to 125 and leaves the mask bit clear; a longer payload would
        // need another header layout. A text frame of 38 bytes starts with 0x81 0x26.
        QByteArray frame;
        frame.append(char(0x80 | opcode));
        frame.append(char(payload.size()));
        frame.append(payload);
        _peer->write(frame);
    }

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _peer;
};

// Collects the lines logged about the agent link while it lives, and passes each on.
struct AgentLog
{
    // Static because Qt's message handler is a plain function with no object to write to. So only
    // one AgentLog may live at a time: a second would clear the lines and take handle itself as
    // the previous handler, which would then call itself without end.
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;

    AgentLog()
    {
        // Lines from an earlier test are dropped before the handler goes in, so the counts start
        // at zero.
        lines.clear();
        previous = qInstallMessageHandler(&AgentLog::handle);
    }
    // Puts the former handler back when the test function ends, also when a failed check returns
    // from it early.
    ~AgentLog() { qInstallMessageHandler(previous); }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // A message may carry no category, so the pointer is tested before it is read.
        if (context.category && QByteArray(context.category) == "pos.agent")
            lines.append(message);
        if (previous)
            previous(type, context, message);
    }

    // The lines that mention the payment and contain the words.
    static QStringList about(const QString &id, const QString &words)
    {
        QStringList found;
        for (const QString &line : std::as_const(lines)) {
            // The id is looked for with a space on each side, so 77 does not match a line about
            // 177.
            if (line.contains(QStringLiteral(" %1 ").arg(id)) && line.contains(words))
                found.append(line);
        }
        return found;
    }
};

// The late answers reported, each as "id action approved|declined".
QStringList heardOf(const QSignalSpy &late)
{
    // The spy must watch latePaymentAnswer, which carries the payment's id and then the message.
    // The id is taken from the signal, so an answer sent without one still shows its payment.
    // Whatever isApproved refuses counts as declined, the acknowledgement of a cancel included.
    QStringList heard;
    for (const QList<QVariant> &arguments : late) {
        const Json message = arguments.at(1).value<Json>();
        heard.append(
            arguments.at(0).toString() + QLatin1Char(' ') + text(message["action"]) +
            (AgentClient::isApproved(message) ? QStringLiteral(" approved") : QStringLiteral(" declined")));
    }
    return heard;
}

// Each text is in the single-quoted form and is parsed first, so it must be valid JSON.
QList<AgentFrame> framesOf(const QStringList &messages)
{
    QList<AgentFrame> frames;
    for (const QString &message : messages)
        frames.append(AgentFrame::json(js(message.toUtf8().constData())));
    return frames;
}

} // namespace

// The tests share no fields: what a test needs it builds itself, so each can be run alone.
class TestAgentClient : public QObject
{
    Q_OBJECT

private:
    // Connects the client to the agent and forgets the two opening requests.
    bool connectTo(AgentClient &client, FakeAgent &agent)
    {
        // Two messages are awaited because the client sends two requests on connecting, as
        // connectSendsBothRequestsInOrder checks. Clearing the list before both have come would
        // let the second turn up in a test's own count.
        client.configure(agent.url());
        if (!QTest::qWaitFor(
                [&] { return client.state() == AgentState::connected && agent.received().size() == 2; }))
            return false;
        agent.clearReceived();
        return true;
    }

    // Sends the frames, then a marker message, and waits until the marker arrived: frames are read
    // in order, so everything before it has been handled.
    QList<Json> deliver(AgentClient &client, FakeAgent &agent, const QList<AgentFrame> &frames)
    {
        // The spy lives only for this call, so events from before it are not in the result.
        QSignalSpy events(&client, &AgentClient::eventReceived);
        for (const AgentFrame &frame : frames)
            agent.send(frame);
        // The marker is an ordinary object with an action that means nothing to the client. It
        // therefore comes out of eventReceived without changed being emitted, which matters to the
        // callers that count changes.
        agent.sendJson(js("{'action':'test.marker'}"));
        const bool arrived = QTest::qWaitFor(
            [&] { return !events.isEmpty() && events.last().at(0).value<Json>()["action"] == "test.marker"; },
            10000);
        if (!arrived)
            return {};
        QList<Json> received = eventsOf(events);
        // The marker is taken off again, so the list holds only what the given frames led to.
        received.removeLast();
        return received;
    }

private Q_SLOTS:
    // One row for each state used in these tests; a state added later needs a row of its own to
    // have its label checked.
    void stateLabels_data()
    {
        QTest::addColumn<AgentState>("state");
        QTest::addColumn<QString>("label");
        QTest::addRow("disabled") << AgentState::disabled << QStringLiteral("Disabled");
        QTest::addRow("connecting") << AgentState::connecting << QStringLiteral("Connecting");
        QTest::addRow("connected") << AgentState::connected << QStringLiteral("Connected");
        QTest::addRow("disconnected") << AgentState::disconnected << QStringLiteral("Disconnected");
    }
    void stateLabels()
    {
        QFETCH(AgentState, state);
        QFETCH(QString, label);
        QCOMPARE(AgentClient::labelOf(state), label);
    }

    // Before configure is called the client has no address, no error and empty lists, and send
    // returns false.
    void startsDisabled()
    {
        AgentClient client(fastTimings());
        QCOMPARE(client.state(), AgentState::disabled);
        QCOMPARE(client.property("stateLabel").toString(), QStringLiteral("Disabled"));
        QVERIFY(client.url().isEmpty());
        QVERIFY(!client.hasLastError());
        QVERIFY(client.printers().isEmpty());
        QVERIFY(client.devices().empty());
        QVERIFY(!client.send(js("{'action':'ping'}")));
    }

    // The wait is 2 to the power of attempts + 1, held at 30: 3 attempts give 16, while 4 would
    // give 32 and are cut to 30. The row with 1000 checks that the power does not overflow, and a
    // count below zero is taken as zero.
    void retryDelays_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("seconds");
        QTest::addRow("first failure") << 0 << 2;
        QTest::addRow("second") << 1 << 4;
        QTest::addRow("third") << 2 << 8;
        QTest::addRow("fourth") << 3 << 16;
        QTest::addRow("fifth, 32 capped") << 4 << 30;
        QTest::addRow("sixth") << 5 << 30;
        QTest::addRow("many") << 1000 << 30;
        QTest::addRow("below zero") << -3 << 2;
    }
    void retryDelays()
    {
        QFETCH(int, attempts);
        QFETCH(int, seconds);
        QCOMPARE(AgentClient::retryDelaySeconds(attempts), seconds);
    }

    // Once linked, the client asks for printers and then for devices by itself, without a call
    // from its user. The exact texts are compared, so their order and form are fixed here.
    void connectSendsBothRequestsInOrder()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QSignalSpy changed(&client, &AgentClient::changed);

        client.configure(agent.url());
        // configure returns before the link is made, so connecting is still seen here; the rest
        // has to be waited for.
        QCOMPARE(client.state(), AgentState::connecting);
        QCOMPARE(client.url(), agent.url());
        QTRY_COMPARE(client.state(), AgentState::connected);
        QTRY_COMPARE(agent.received().size(), 2);
        QCOMPARE(agent.received(), QStringList({QStringLiteral("{\"action\":\"getprinters\"}"),
                                                QStringLiteral("{\"action\":\"pos.devices\"}")}));
        // At least one change for connecting and one for connected.
        QVERIFY(changed.size() >= 2);
        QCOMPARE(client.attempts(), 0);
        QVERIFY(!client.retryPending());
        QCOMPARE(agent.connectionCount(), 1);
    }

    // Refused handshakes are retried after 2, 4, 8, 16 and then 30 s for ever, one step per attempt:
    // Qt reports one refused handshake several times, and only the first report of an attempt counts.
    void refusedConnectionsBackOff()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        agent.setRefuseHandshakes(true);
        AgentClient client(fastTimings());
        // How many handshakes the agent had refused when each retry was scheduled.
        QList<int> refusedAtSchedule;
        // Connected before the spy, so by the time the spy holds seven signals this list holds
        // seven numbers as well.
        connect(&client, &AgentClient::retryScheduled, this,
                [&] { refusedAtSchedule.append(agent.refusedCount()); });
        QSignalSpy retries(&client, &AgentClient::retryScheduled);

        client.configure(agent.url());
        // The first seven waits add up to 2 + 4 + 8 + 16 + 30 + 30 + 30 = 120 units, which is 1.2
        // s.
        QTRY_VERIFY_WITH_TIMEOUT(retries.size() >= 7, 20000);
        const QList<std::chrono::milliseconds> expected = {
            2 * testRetryUnit,  4 * testRetryUnit,  8 * testRetryUnit, 16 * testRetryUnit,
            30 * testRetryUnit, 30 * testRetryUnit, 30 * testRetryUnit};
        // More retries may have been scheduled by now, so only the first seven are compared.
        QCOMPARE(delaysOf(retries).mid(0, 7), expected);
        // The n-th wait starts after the n-th refusal and before the next attempt.
        QCOMPARE(refusedAtSchedule.mid(0, 7), QList<int>({1, 2, 3, 4, 5, 6, 7}));
        // An eighth refusal shows that another attempt followed the seventh wait, so the client
        // has not given up at the longest delay.
        QTRY_VERIFY_WITH_TIMEOUT(agent.refusedCount() >= 8, 20000);
        QVERIFY(client.hasLastError());
        // The client is disconnected while it waits and connecting while it tries, and either may
        // be met here.
        QVERIFY(client.state() == AgentState::disconnected || client.state() == AgentState::connecting);
    }

    // With nothing listening the system refuses the connection itself.
    void unreachableAgentIsRetried()
    {
        quint16 port = 0;
        {
            // The probe is given a free port and lets go of it when the block ends. That leaves a
            // port where nothing listens, and which the agent below can take.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        AgentClient client(fastTimings());
        QSignalSpy retries(&client, &AgentClient::retryScheduled);
        client.configure(QStringLiteral("ws://127.0.0.1:%1").arg(port));
        QTRY_VERIFY(retries.size() >= 3);
        QCOMPARE(delaysOf(retries).first(), 2 * testRetryUnit);
        QCOMPARE(client.state() == AgentState::connected, false);
        QVERIFY(client.hasLastError());

        // Once the agent comes up the link is made on the next retry, and the counter starts over.
        FakeAgent agent;
        // The client is already retrying on this port, so it finds the agent without a second
        // configure.
        QVERIFY(agent.listen(port));
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), AgentState::connected, 10000);
        QCOMPARE(client.attempts(), 0);
        QVERIFY(!client.hasLastError());
    }

    void successResetsBackOff()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        agent.setRefuseHandshakes(true);
        AgentClient client(fastTimings());
        QSignalSpy retries(&client, &AgentClient::retryScheduled);
        client.configure(agent.url());
        QTRY_VERIFY(retries.size() >= 3);
        // With three attempts or more the next wait would be at least 16 units, so the wait of 2
        // units checked below can only come from a counter that started over.
        QVERIFY(client.attempts() >= 3);

        agent.setRefuseHandshakes(false);
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), AgentState::connected, 10000);
        QCOMPARE(client.attempts(), 0);
        QVERIFY(!client.hasLastError());

        // Drops the waits that followed the refusals, so that first() is the wait after the close.
        retries.clear();
        agent.closeClients();
        QTRY_VERIFY(!retries.isEmpty());
        QCOMPARE(retries.first().at(0).value<std::chrono::milliseconds>(), 2 * testRetryUnit);
        // A link the agent closes in good order is recorded as an error too, under this fixed
        // word.
        QCOMPARE(client.lastError(), QStringLiteral("closed"));
        // ... and the link comes back on its own.
        QTRY_COMPARE(client.state(), AgentState::connected);
        // Refused handshakes are not counted as connections: the two are the first link and the
        // one made after the close.
        QTRY_COMPARE(agent.connectionCount(), 2);
    }

    void droppedLinkIsReported()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        // With a unit of 1 s the first retry comes after 2 s, so the client stays disconnected
        // long enough for the checks below.
        AgentClient client(AgentTimings{1s, 5s});
        QVERIFY(connectTo(client, agent));
        // Unlike closeClients, this ends the connection without a close frame, so the client
        // learns of it from the socket alone.
        agent.abortClients();
        QTRY_COMPARE(client.state(), AgentState::disconnected);
        QVERIFY(client.hasLastError());
        QVERIFY(client.retryPending());
        QVERIFY(!client.send(js("{'action':'ping'}")));
    }

    void configureSameAddressKeepsLink()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        // The spy starts once the link is up, so even a single signal from the next configure
        // would be seen.
        QSignalSpy changed(&client, &AgentClient::changed);

        client.configure(agent.url());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(client.state(), AgentState::connected);
        QVERIFY(client.send(js("{'action':'ping'}")));
        // Only the ping arrives. A new link would have sent the two opening requests again.
        QTRY_COMPARE(agent.receivedActions(), QStringList{QStringLiteral("ping")});
        QCOMPARE(agent.connectionCount(), 1);
    }

    // An empty address leaves a disabled client as it is, yet changed is still emitted. An address
    // of blanks alone is trimmed first and so counts as empty.
    void configureEmptyWhileDisabledNotifies()
    {
        AgentClient client(fastTimings());
        QSignalSpy changed(&client, &AgentClient::changed);
        client.configure(QString());
        QCOMPARE(client.state(), AgentState::disabled);
        QCOMPARE(changed.size(), 1);
        client.configure(QStringLiteral("   "));
        QCOMPARE(client.state(), AgentState::disabled);
        QVERIFY(client.url().isEmpty());
        QVERIFY(!client.retryPending());
    }

    // An empty address closes the link and leaves the client disabled, unlike disconnect(), which
    // leaves it disconnected and keeps the address. No error is recorded, because the close was
    // asked for.
    void configureEmptySwitchesOff()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));

        client.configure(QString());
        QCOMPARE(client.state(), AgentState::disabled);
        QVERIFY(!client.retryPending());
        // The closing link reports back late; that must not bring the client back to life.
        QTRY_COMPARE(agent.clientCount(), 0);
        // The agent has seen the close by now; one more turn of the event loop delivers what is
        // still queued on the client's side.
        QCoreApplication::processEvents();
        QCOMPARE(client.state(), AgentState::disabled);
        QVERIFY(!client.retryPending());
        QVERIFY(!client.hasLastError());
        QCOMPARE(agent.connectionCount(), 1);
    }

    void configureTrimsAndReplacesLink()
    {
        FakeAgent first;
        FakeAgent second;
        QVERIFY(first.listen());
        QVERIFY(second.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, first));

        QSignalSpy changed(&client, &AgentClient::changed);
        // Each change is noted with the state at that moment. configure itself passes through
        // disconnected, for the old link, and connecting, for the new one, so both are in the list
        // before the event loop runs again.
        QList<AgentState> states;
        connect(&client, &AgentClient::changed, this, [&] { states.append(client.state()); });
        client.configure(QStringLiteral("  ") + second.url() + QStringLiteral("\t"));
        QCOMPARE(client.url(), second.url());
        QCOMPARE(states.mid(0, 2), QList<AgentState>({AgentState::disconnected, AgentState::connecting}));
        QTRY_COMPARE(client.state(), AgentState::connected);
        // The old agent loses its client, and the end of that link must neither start a retry nor
        // raise the attempt count of the new one.
        QTRY_COMPARE(first.clientCount(), 0);
        QTRY_COMPARE(second.received().size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(client.state(), AgentState::connected);
        QVERIFY(!client.retryPending());
        QCOMPARE(client.attempts(), 0);
    }

    // A handshake still pending on the old address must not disturb the new link when it fails.
    void lateFailureOfReplacedChannelIsIgnored()
    {
        QTcpServer silent; // accepts the connection and never answers the handshake
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());

        // The connection is made but the handshake gets no answer, so this channel is still
        // opening when the address is replaced.
        client.configure(QStringLiteral("ws://127.0.0.1:%1").arg(silent.serverPort()));
        QVERIFY(silent.waitForNewConnection(5000));
        QTcpSocket *pending = silent.nextPendingConnection();
        QVERIFY(pending);

        client.configure(agent.url());
        // The old channel is closed at once; once its peer has seen that, nothing of it is pending.
        QTRY_COMPARE(pending->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(client.state(), AgentState::connected);
        // Gives a report from the old channel its last chance to arrive before the checks, which
        // would show it as a retry, an error or a lost state.
        QCoreApplication::processEvents();
        QCOMPARE(client.state(), AgentState::connected);
        QVERIFY(!client.retryPending());
        QVERIFY(!client.hasLastError());
    }

    // disconnect() calls off the pending retry but keeps the address, the attempt count and the
    // last error, so a caller can still read why the link was down.
    void disconnectStopsRetrying()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        agent.setRefuseHandshakes(true);
        AgentClient client(fastTimings());
        QSignalSpy retries(&client, &AgentClient::retryScheduled);
        client.configure(agent.url());
        QTRY_VERIFY(!retries.isEmpty());
        // Both are noted right before the call. No event loop runs in between, so no further
        // attempt can change them.
        const int attempts = client.attempts();
        const QString error = client.lastError();

        client.disconnect();
        QCOMPARE(client.state(), AgentState::disconnected);
        QVERIFY(!client.retryPending());
        QCOMPARE(client.url(), agent.url());
        QCOMPARE(client.attempts(), attempts);
        QCOMPARE(client.lastError(), error);
    }

    // A close the client asked for is no error and starts no retry. The printers last reported
    // stay known, though send returns false from then on.
    void disconnectClosesLink()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        agent.sendJson(js("{'action':'printers','printers':['Kitchen']}"));
        QTRY_COMPARE(client.printers(), QStringList{QStringLiteral("Kitchen")});

        client.disconnect();
        QCOMPARE(client.state(), AgentState::disconnected);
        QTRY_COMPARE(agent.clientCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(client.state(), AgentState::disconnected);
        QVERIFY(!client.retryPending());
        QVERIFY(!client.hasLastError());
        QCOMPARE(client.printers(), QStringList{QStringLiteral("Kitchen")});
        QVERIFY(!client.send(js("{'action':'ping'}")));
    }

    // An address without a host fails inside configure, before the event loop runs, and ends like
    // a refused connection: with an error and a pending retry. That retry is due after 2 s, so it
    // does not fire during the checks.
    void invalidAddressIsAFailure()
    {
        AgentClient client(AgentTimings{1s, 5s});
        client.configure(QStringLiteral("ws://"));
        QCOMPARE(client.state(), AgentState::disconnected);
        QVERIFY(client.hasLastError());
        QVERIFY(client.retryPending());
    }

    // The rows fix how a printer list is read. The action goes before the type, and case does not
    // matter; printers goes before data; a null counts as absent in either pair. An entry that is
    // an object gives its name, else its id, while other entries are turned into text, so 5
    // becomes "5".
    void printers_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("printers");
        QTest::addRow("names") << "{'action':'printers','printers':['Kitchen','Bar']}"
                               << QStringList{QStringLiteral("Kitchen"), QStringLiteral("Bar")};
        QTest::addRow("type in mixed case, data, id and plain text")
            << "{'type':'PrInTeRs','data':[{'id':'p-1'},'Front']}"
            << QStringList{QStringLiteral("p-1"), QStringLiteral("Front")};
        QTest::addRow("name before id") << "{'action':'printers','printers':[{'id':'x','name':'Till'}]}"
                                        << QStringList{QStringLiteral("Till")};
        QTest::addRow("null name falls back to id")
            << "{'action':'printers','printers':[{'name':null,'id':7}]}" << QStringList{QStringLiteral("7")};
        // An object with neither field still gives an entry, the word null, so the number of
        // printers matches the list that was sent.
        QTest::addRow("neither name nor id")
            << "{'action':'printers','printers':[{'model':'T88'}]}" << QStringList{QStringLiteral("null")};
        QTest::addRow("numbers and nested values")
            << "{'action':'printers','printers':[5,true,{'name':{'a':1}}]}"
            << QStringList{QStringLiteral("5"), QStringLiteral("true"), QStringLiteral("{\"a\":1}")};
        QTest::addRow("null printers falls back to data")
            << "{'action':'printers','printers':null,'data':['A']}" << QStringList{QStringLiteral("A")};
        QTest::addRow("printers wins over data")
            << "{'action':'printers','printers':['A'],'data':['B']}" << QStringList{QStringLiteral("A")};
        // A value that is no list is read as an empty one. The message still counts, and the
        // printers known before are replaced.
        QTest::addRow("not a list") << "{'action':'printers','printers':'Kitchen'}" << QStringList{};
        QTest::addRow("no list at all") << "{'action':'printers'}" << QStringList{};
        QTest::addRow("action wins over type")
            << "{'action':'Printers','type':'other','printers':['A']}" << QStringList{QStringLiteral("A")};
        QTest::addRow("null action falls back to type")
            << "{'action':null,'type':'printers','printers':['A']}" << QStringList{QStringLiteral("A")};
    }
    void printers()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, printers);
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        // A list from before, so that an empty result is seen to replace it.
        agent.sendJson(js("{'action':'printers','printers':['Old']}"));
        QTRY_COMPARE(client.printers(), QStringList{QStringLiteral("Old")});

        QSignalSpy changed(&client, &AgentClient::changed);
        // deliver waits for the marker, so an empty list is known to come from this message and
        // not to be one that is still on its way.
        const QList<Json> events =
            deliver(client, agent, {AgentFrame::json(js(message.toUtf8().constData()))});
        QCOMPARE(events.size(), 1);
        QCOMPARE(client.printers(), printers);
        // One message gives one change, also when the list it brings is empty.
        QCOMPARE(changed.size(), 1);
        // Whichever field and case the message used, the event carries the action in lower case.
        QCOMPARE(text(events.first()["action"]), QStringLiteral("printers"));
    }

    // The client adds the lower-case action to the event and leaves the rest as sent, with the
    // type still in capitals and the data not yet turned into names. A new key goes to the end of
    // an ordered object, which is why action stands last.
    void printersEventKeepsType()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        const QList<Json> events = deliver(
            client, agent, {AgentFrame::json(js("{'type':'PRINTERS','data':[{'id':'p1'},'plain']}"))});
        QCOMPARE(events.size(), 1);
        QCOMPARE(compact(events.first()),
                 QStringLiteral(
                     "{\"type\":\"PRINTERS\",\"data\":[{\"id\":\"p1\"},\"plain\"],\"action\":\"printers\"}"));
    }

    // Several action names lead to the same device list, whatever their case. Devices are kept
    // whole, with their keys in the order sent, but entries that are not objects are dropped: an
    // object followed by 42 leaves one device. Printers differ here, since a bare number among
    // them is kept as text.
    void devices_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("devices");
        QTest::addRow("pos.device.list, object and number")
            << "{'action':'pos.device.list','devices':[{'name':'Ingenico','code':'T1','port':9100},42]}"
            << "[{'name':'Ingenico','code':'T1','port':9100}]";
        QTest::addRow("pos.devices") << "{'action':'pos.devices','devices':[{'code':'A'}]}"
                                     << "[{'code':'A'}]";
        QTest::addRow("getposdevices from data") << "{'action':'GetPosDevices','data':[{'z':1,'a':2}]}"
                                                 << "[{'z':1,'a':2}]";
        QTest::addRow("posdevices by type") << "{'type':'posdevices','devices':null,'data':[{'id':1}]}"
                                            << "[{'id':1}]";
        QTest::addRow("not a list") << "{'action':'pos.devices','devices':{'name':'x'}}"
                                    << "[]";
        QTest::addRow("strings and nulls skipped") << "{'action':'pos.devices','devices':['a',null,[1]]}"
                                                   << "[]";
    }
    void devices()
    {
        QFETCH(QString, message);
        QFETCH(QString, devices);
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        // A list of one device from before, so that an empty result is seen to replace it.
        agent.sendJson(js("{'action':'pos.devices','devices':[{'name':'Old'}]}"));
        QTRY_COMPARE(client.devices().size(), size_t(1));

        QSignalSpy changed(&client, &AgentClient::changed);
        QCOMPARE(deliver(client, agent, {AgentFrame::json(js(message.toUtf8().constData()))}).size(), 1);
        QCOMPARE(changed.size(), 1);
        const Json actual = client.devices();
        QCOMPARE(compact(actual), compact(js(devices.toUtf8().constData())));
        // deviceList() must have as many entries as devices(), also when there are none.
        QCOMPARE(client.deviceList().size(), qsizetype(client.devices().size()));
    }

    // The devices property gives each JSON object as a map. The id 1712345678901 does not fit in
    // 32 bits, so it has to stay a 64-bit number on the way. A JSON null is read back as null, and
    // an array as a list.
    void devicesForQml()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        deliver(client, agent,
                {AgentFrame::json(js("{'action':'pos.devices','devices':[{'name':'Till','id':1712345678901,"
                                     "'online':true,'extra':null,'tags':['a']}]}"))});
        const QVariantList devices = client.property("devices").toList();
        QCOMPARE(devices.size(), 1);
        const QVariantMap device = devices.first().toMap();
        QCOMPARE(device.value(QStringLiteral("name")).toString(), QStringLiteral("Till"));
        QCOMPARE(device.value(QStringLiteral("id")).toLongLong(), 1712345678901LL);
        QCOMPARE(device.value(QStringLiteral("online")).toBool(), true);
        QVERIFY(device.value(QStringLiteral("extra")).isNull());
        QCOMPARE(device.value(QStringLiteral("tags")).toList(), QVariantList{QStringLiteral("a")});
    }

    // A JSON object gives an event whether the client has a use for it or not, and its action is
    // made lower-case text. Without an action the type is used, so Caller.ID becomes caller.id;
    // with neither the action is empty; and the number 7 becomes the text "7".
    void everyMessageReachesEvents()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        const QList<Json> events =
            deliver(client, agent,
                    {AgentFrame::json(js("{'type':'Caller.ID','number':'0770'}")),
                     AgentFrame::json(js("{'number':1}")), AgentFrame::json(js("{'action':7}")),
                     AgentFrame::json(js("{'action':'pos.devices','devices':[]}"))});
        QCOMPARE(events.size(), 4);
        QCOMPARE(compact(events.at(0)),
                 QStringLiteral("{\"type\":\"Caller.ID\",\"number\":\"0770\",\"action\":\"caller.id\"}"));
        QCOMPARE(compact(events.at(1)), QStringLiteral("{\"number\":1,\"action\":\"\"}"));
        QCOMPARE(compact(events.at(2)), QStringLiteral("{\"action\":\"7\"}"));
        QCOMPARE(text(events.at(3)["action"]), QStringLiteral("pos.devices"));
    }

    // Each of these frames must be passed over without an event, a change or an error, whether it
    // is no JSON, JSON of another type, or text in another encoding.
    void framesThatAreNotObjectsAreIgnored_data()
    {
        QTest::addColumn<AgentFrame>("frame");
        QTest::addRow("array") << AgentFrame::text(QStringLiteral("[{\"action\":\"printers\"}]"));
        QTest::addRow("number") << AgentFrame::text(QStringLiteral("42"));
        QTest::addRow("string") << AgentFrame::text(QStringLiteral("\"printers\""));
        QTest::addRow("null") << AgentFrame::text(QStringLiteral("null"));
        QTest::addRow("not JSON") << AgentFrame::text(QStringLiteral("hello agent"));
        QTest::addRow("truncated") << AgentFrame::text(
            QStringLiteral("{\"action\":\"printers\",\"printers\":["));
        // A complete object followed by more text is refused as a whole; the first object is not
        // picked out of it.
        QTest::addRow("two objects") << AgentFrame::text(
            QStringLiteral("{\"action\":\"a\"}{\"action\":\"b\"}"));
        QTest::addRow("empty text") << AgentFrame::text(QString());
        QTest::addRow("empty binary") << AgentFrame::binary(QByteArray());
        QTest::addRow("binary array") << AgentFrame::binary(QByteArrayLiteral("[1,2,3]"));
        // 0xC3 opens a two-byte character and 0x28 cannot be its second byte. The frame is binary
        // because in a text frame the WebSocket layer itself would end the link, as
        // malformedTextFrameEndsLinkWhichIsRetried shows.
        QTest::addRow("malformed UTF-8") << AgentFrame::binary(
            QByteArrayLiteral("{\"action\":\"printers\",\"printers\":[\"K\xc3\x28\"]}"));
        // An overlong form spells a character in more bytes than it needs, which UTF-8 forbids.
        QTest::addRow("overlong UTF-8")
            << AgentFrame::binary(QByteArrayLiteral("{\"action\":\"printers\",\"printers\":[\"\xc0\xaf\"]}"));
        // The text has 14 characters of two bytes each, hence 28. fromRawData does not copy them,
        // which works because a string literal lives as long as the program.
        QTest::addRow("UTF-16") << AgentFrame::binary(
            QByteArray::fromRawData(reinterpret_cast<const char *>(u"{\"action\":\"x\"}"), 28));
        // The brackets balance, so this is a well-formed object, and it is the depth of 100000
        // that must get it ignored. Code that calls itself once for each level could run out of
        // stack on it.
        QTest::addRow("deeply nested") << AgentFrame::text(
            QStringLiteral("{\"action\":\"printers\",\"printers\":") + QString(100000, QLatin1Char('[')) +
            QString(100000, QLatin1Char(']')) + QLatin1Char('}'));
        // The same strain with no end to it: 200000 opening brackets and not one that closes.
        QTest::addRow("unclosed nesting") << AgentFrame::binary(QByteArray(200000, '['));
    }
    void framesThatAreNotObjectsAreIgnored()
    {
        QFETCH(AgentFrame, frame);
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        // A known list, so that a frame wrongly taken for a printers message would be seen to
        // change it.
        agent.sendJson(js("{'action':'printers','printers':['Kitchen']}"));
        QTRY_COMPARE(client.printers(), QStringList{QStringLiteral("Kitchen")});

        QSignalSpy changed(&client, &AgentClient::changed);
        // The marker comes through on the same link, so a frame that cannot be read does not stop
        // the reading of the next one.
        QCOMPARE(deliver(client, agent, {frame}).size(), 0);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(client.state(), AgentState::connected);
        QCOMPARE(client.printers(), QStringList{QStringLiteral("Kitchen")});
        QVERIFY(!client.hasLastError());
    }

    // A binary frame is read as UTF-8 JSON just as a text frame is, and letters outside ASCII must
    // come through unchanged.
    void binaryFramesAreRead()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        const QList<Json> events = deliver(
            client, agent,
            {AgentFrame::binary(QStringLiteral("{\"action\":\"printers\",\"printers\":[\"K\u00fcche\","
                                               "\"\u0622\u0634\u067e\u0632\u062e\u0627\u0646\u0647\"]}")
                                    .toUtf8())});
        QCOMPARE(events.size(), 1);
        QCOMPARE(client.printers(),
                 QStringList({QStringLiteral("K\u00fcche"),
                              QStringLiteral("\u0622\u0634\u067e\u0632\u062e\u0627\u0646\u0647")}));
    }

    // Sends two frames of about 8 MiB. The first is no JSON and is skipped; the second is a
    // printers message with a single name of 8388608 letters, which must arrive at full length.
    // The link has to survive both.
    void hugeFrameIsHandled()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        const QString big(8 * 1024 * 1024, QLatin1Char('x'));
        const QList<Json> events =
            deliver(client, agent,
                    {AgentFrame::text(big),
                     AgentFrame::text(QStringLiteral("{\"action\":\"printers\",\"printers\":[\"") + big +
                                      QStringLiteral("\"]}"))});
        QCOMPARE(events.size(), 1);
        QCOMPARE(client.printers().size(), 1);
        QCOMPARE(client.printers().first().size(), big.size());
        QCOMPARE(client.state(), AgentState::connected);
    }

    // A text frame must hold UTF-8; one that does not is a protocol error on which the WebSocket layer
    // itself ends the link. The client survives it and connects again.
    void malformedTextFrameEndsLinkWhichIsRetried()
    {
        RawAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        client.configure(agent.url());
        QVERIFY(agent.accept());
        QTRY_COMPARE(client.state(), AgentState::connected);
        QSignalSpy events(&client, &AgentClient::eventReceived);
        QSignalSpy retries(&client, &AgentClient::retryScheduled);

        // A valid frame goes first, to show that the frames written by hand are understood before
        // a bad one is judged.
        agent.writeFrame(0x1, QByteArrayLiteral("{\"action\":\"printers\",\"printers\":[\"A\"]}"));
        QTRY_COMPARE(client.printers(), QStringList{QStringLiteral("A")});
        agent.writeFrame(0x1, QByteArrayLiteral("{\"action\":\"printers\",\"printers\":[\"\xc3\x28\"]}"));
        QTRY_VERIFY(!retries.isEmpty());
        // Only the valid frame gave an event, and its printers are still known after the link has
        // ended.
        QCOMPARE(events.size(), 1);
        QCOMPARE(client.printers(), QStringList{QStringLiteral("A")});
        // The retry comes in as a new connection, which needs a handshake of its own.
        QVERIFY(agent.accept());
        QTRY_COMPARE(client.state(), AgentState::connected);
    }

    // One byte over the limit is enough to end the link, after which the client connects again as
    // it does after other failures.
    void oversizedMessageEndsLinkWhichIsRetried()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        QStringList errors;
        // The error is copied when the retry is scheduled, because a successful reconnect clears
        // it and the test might look too late.
        connect(&client, &AgentClient::retryScheduled, this, [&] { errors.append(client.lastError()); });
        agent.sendBinary(QByteArray(qsizetype(AgentClient::maxMessageSize) + 1, ' '));
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 60000);
        QVERIFY(!errors.first().isEmpty());
        QTRY_COMPARE(client.state(), AgentState::connected);
        QCOMPARE(agent.connectionCount(), 2);
    }

    // Sends 3000 frames in a repeating pattern of five: a printers message, bytes that are not
    // UTF-8, an array, a status message and an object cut short. Two in five are valid, so 1200
    // events are expected, and the link must still be usable afterwards.
    void floodOfFrames()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        QList<AgentFrame> frames;
        int valid = 0;
        for (int i = 0; i < 3000; ++i) {
            switch (i % 5) {
            case 0:
                frames.append(AgentFrame::text(
                    QStringLiteral("{\"action\":\"printers\",\"printers\":[\"P%1\"]}").arg(i)));
                ++valid;
                break;
            case 1:
                frames.append(AgentFrame::binary(QByteArrayLiteral("\xff\xfe garbage")));
                break;
            case 2:
                frames.append(AgentFrame::text(QStringLiteral("[%1]").arg(i)));
                break;
            case 3:
                frames.append(AgentFrame::binary(QByteArrayLiteral("{\"type\":\"status\",\"n\":") +
                                                 QByteArray::number(i) + '}'));
                ++valid;
                break;
            default:
                frames.append(AgentFrame::text(QStringLiteral("{\"broken\":")));
            }
        }
        const QList<Json> events = deliver(client, agent, frames);
        QCOMPARE(events.size(), valid);
        // The last printers message is the one for the highest i below 3000 that divides by 5,
        // which is 2995. Seeing it here also shows that the frames were handled in order.
        QCOMPARE(client.printers(), QStringList{QStringLiteral("P2995")});
        QCOMPARE(client.state(), AgentState::connected);
        QVERIFY(!client.hasLastError());
        QVERIFY(client.send(js("{'action':'ping'}")));
    }

    // A report id is sent when the name is exactly 36 characters long and each is a hexadecimal
    // digit or a hyphen. Where the hyphens stand does not matter, as the row with 36 digits shows,
    // and neither does the case.
    void printJob_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("hasReportId");
        QTest::addRow("named report") << QStringLiteral("KitchenTicket") << false;
        QTest::addRow("receipt") << QStringLiteral("Receipt58m") << false;
        QTest::addRow("lower-case GUID") << QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301") << true;
        QTest::addRow("upper-case GUID") << QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301") << true;
        QTest::addRow("GUID without a hyphen, 36 digits")
            << QStringLiteral("3f2504e04f8911d39a0c0305e82c330100ab") << true;
        QTest::addRow("35 characters") << QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c330") << false;
        QTest::addRow("37 characters") << QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c33011") << false;
        // With its braces this one is 36 characters long as well, 34 of them between the braces,
        // so it is the braces that rule it out and not the length.
        QTest::addRow("GUID in braces") << QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c33}") << false;
        QTest::addRow("not hexadecimal") << QStringLiteral("3g2504e0-4f89-11d3-9a0c-0305e82c3301") << false;
        // A pattern whose end mark also matches before a final line break would let this one
        // through.
        QTest::addRow("GUID and a line break")
            << QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301\n") << false;
        QTest::addRow("empty") << QString() << false;
    }
    void printJob()
    {
        QFETCH(QString, report);
        QFETCH(bool, hasReportId);
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));

        // The fixture is parsed into the ordered kind, so its key order can be compared with that
        // of the object sent.
        const QByteArray fixture = testsupport::readTestData(QStringLiteral("agent_ticket.json"));
        const Json ticket = Json::parse(fixture.cbegin(), fixture.cend());
        QVERIFY(client.print(ticket, report));
        QTRY_COMPARE(agent.received().size(), 1);

        const Json sent = agent.receivedJson().first();
        // The Base64 text is taken from the message and put into the expected one, so the
        // comparison below covers the other fields and their order. What the text holds is checked
        // on its own after that.
        const std::string base64 = sent["businessObjectBase64"].get<std::string>();
        Json expected = Json::object();
        expected["action"] = "print";
        if (hasReportId)
            expected["reportId"] = report.toStdString();
        expected["reportDescription"] = report.toStdString();
        expected["copies"] = 1;
        expected["confirmPrint"] = false;
        expected["businessObjectBase64"] = base64;
        QCOMPARE(agent.received().first(), compact(expected));

        // Standard Base64 with padding, of the compact UTF-8 JSON of the object, in its key order.
        const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(base64),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        // Encoding the bytes again must give the same text, which would not hold with missing
        // padding or the URL-safe alphabet.
        QCOMPARE(decoded.toBase64(), QByteArray::fromStdString(base64));
        QCOMPARE(QString::fromUtf8(decoded), compact(ticket));
        QVERIFY(decoded.startsWith("{\"orderNumber\":\"1042\",\"service\":\"Delivery\",\"table\":null,"));
        // A whole amount keeps its decimal point, so 24.0 is not shortened to 24.
        QVERIFY(decoded.contains("\"total\":24.0,"));
        // The bytes hold the letters themselves and not escape sequences for them.
        QVERIFY(QString::fromUtf8(decoded).contains(QStringLiteral("\u067e\u067e\u0633\u06cc")));
    }

    // Like send, print returns false when there is no link, so the caller learns that the ticket
    // did not go out.
    void printWhileDisconnected()
    {
        AgentClient client(fastTimings());
        QVERIFY(!client.print(js("{'orderNumber':'TEST'}"), QStringLiteral("KitchenTicket")));
    }

    // The total goes out as a JSON number in the shortest form that reads back as the same double.
    // A whole amount keeps its .0, so 12 is sent as 12.0, and a third of ten is not rounded to
    // pence.
    void paymentRequest_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("written");
        QTest::addRow("whole amount") << 12.0 << QStringLiteral("12.0");
        QTest::addRow("pence") << 15.5 << QStringLiteral("15.5");
        QTest::addRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::addRow("third") << 10.0 / 3 << QStringLiteral("3.3333333333333335");
    }
    void paymentRequest()
    {
        QFETCH(double, total);
        QFETCH(QString, written);
        FakeAgent agent;
        QVERIFY(agent.listen());
        // The responder is in place before the link is made and so sees the opening requests too;
        // it answers pos.pay alone. Copying the id from the request makes the answer fit the
        // payment that asked.
        agent.setResponder([](const Json &request) -> QList<AgentFrame> {
            if (request["action"] != "pos.pay")
                return {};
            Json reply = js("{'action':'pos.pay.result','success':true}");
            reply["id"] = request["id"];
            return {AgentFrame::json(reply)};
        });
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));

        const auto outcome = testsupport::await(client.payByCard(QStringLiteral("1712345678901"), total));
        QVERIFY(outcome.ok());
        // The whole list is compared, so this also shows that nothing else was sent, such as a
        // cancel after the answer.
        QCOMPARE(agent.received(),
                 QStringList{QStringLiteral("{\"action\":\"pos.pay\",\"id\":\"1712345678901\",\"total\":") +
                             written + QStringLiteral(",\"code\":\"\",\"number\":0,\"showDialog\":false}")});
        QCOMPARE(compact(*outcome.value),
                 QStringLiteral("{\"action\":\"pos.pay.result\",\"success\":true,\"id\":\"1712345678901\"}"));
    }

    // The wait ends on a pos.pay.result or pos.pay.cancelled whose id has the same digits as the
    // payment's, or is missing or null. The number 77 fits the text 77, while 770 does not.
    // Messages that do not fit are passed over and the wait goes on.
    void paymentMatching_data()
    {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("result");
        QTest::addRow("same id") << QStringList{QStringLiteral(
                                        "{'action':'pos.pay.result','id':'77','status':'approved'}")}
                                 << "{'action':'pos.pay.result','id':'77','status':'approved'}";
        QTest::addRow("other id passed over")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':'78','success':true}"),
                           QStringLiteral(
                               "{'action':'pos.pay.result','id':'77','success':false,'message':'Declined'}")}
            << "{'action':'pos.pay.result','id':'77','success':false,'message':'Declined'}";
        QTest::addRow("first answer wins")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':'77','success':true}"),
                           QStringLiteral("{'action':'pos.pay.cancelled','id':'77'}")}
            << "{'action':'pos.pay.result','id':'77','success':true}";
        QTest::addRow("numeric id with the same digits")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':77,'approved':true}")}
            << "{'action':'pos.pay.result','id':77,'approved':true}";
        QTest::addRow("numeric id with other digits passed over")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':770}"),
                           QStringLiteral("{'action':'pos.pay.result','id':'77'}")}
            << "{'action':'pos.pay.result','id':'77'}";
        QTest::addRow("no id matches")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','success':true}")}
            << "{'action':'pos.pay.result','success':true}";
        QTest::addRow("null id matches")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':null,'success':true}")}
            << "{'action':'pos.pay.result','id':null,'success':true}";
        // The outcome is the message as the client reports it, so the lower-case action is added
        // and the type stays as sent.
        QTest::addRow("cancelled on the terminal")
            << QStringList{QStringLiteral("{'type':'POS.Pay.Cancelled','id':'77'}")}
            << "{'type':'POS.Pay.Cancelled','id':'77','action':'pos.pay.cancelled'}";
        QTest::addRow("other messages passed over")
            << QStringList{QStringLiteral("{'action':'printers','printers':[]}"), QStringLiteral("[1]"),
                           QStringLiteral("{'action':'pos.pay.progress','id':'77'}"),
                           QStringLiteral("{'action':'POS.PAY.RESULT','id':'77','success':true}")}
            << "{'action':'pos.pay.result','id':'77','success':true}";
    }
    void paymentMatching()
    {
        QFETCH(QStringList, replies);
        QFETCH(QString, result);
        FakeAgent agent;
        QVERIFY(agent.listen());
        QList<AgentFrame> frames;
        // Each reply is a copy, since replace edits it in place. The text is sent as it stands,
        // without being parsed here.
        for (QString reply : replies)
            frames.append(AgentFrame::text(reply.replace(QLatin1Char('\''), QLatin1Char('"'))));
        agent.setReply(QStringLiteral("pos.pay"), frames);
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));

        const auto outcome = testsupport::await(client.payByCard(QStringLiteral("77"), 9.99));
        // A refused or cancelled payment passes this check too; the caller has to read from the
        // message whether the money was taken.
        QVERIFY(outcome.ok());
        QCOMPARE(compact(*outcome.value), compact(js(result.toUtf8().constData())));
        // Once an answer has ended the wait, no cancel is sent.
        QCOMPARE(agent.receivedActions(), QStringList{QStringLiteral("pos.pay")});
    }

    void paymentAnswerBeforeOtherWaitersIsNotLost()
    {
        // Two payments at once: each takes the answer carrying its own id.
        FakeAgent agent;
        QVERIFY(agent.listen());
        agent.setResponder([](const Json &request) -> QList<AgentFrame> {
            if (request["action"] != "pos.pay")
                return {};
            Json reply = js("{'action':'pos.pay.result','success':true}");
            reply["id"] = request["id"];
            return {AgentFrame::json(reply)};
        });
        AgentClient client(fastTimings());
        QVERIFY(connectTo(client, agent));
        // The requests go out when payByCard is called, before either result is awaited. The
        // answer to payment 2 may therefore come while only the first is awaited, and must be kept
        // for the second.
        auto first = client.payByCard(QStringLiteral("1"), 1.0);
        auto second = client.payByCard(QStringLiteral("2"), 2.0);
        const auto one = testsupport::await(std::move(first));
        const auto two = testsupport::await(std::move(second));
        QVERIFY(one.ok() && two.ok());
        QCOMPARE(text((*one.value)["id"]), QStringLiteral("1"));
        QCOMPARE(text((*two.value)["id"]), QStringLiteral("2"));
    }

    // After 100 ms without a fitting answer the client makes up a result of its own, with neither
    // action nor id, and sends the agent a pos.pay.cancel for the payment.
    void paymentTimesOutAndCancels()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings(100ms));
        QVERIFY(connectTo(client, agent));
        // An answer for another payment does not end the wait.
        agent.setReply(QStringLiteral("pos.pay"),
                       {AgentFrame::json(js("{'action':'pos.pay.result','id':'1'}"))});

        const auto outcome = testsupport::await(client.payByCard(QStringLiteral("1712345678901"), 12.0));
        QVERIFY(outcome.ok());
        QCOMPARE(compact(*outcome.value),
                 QStringLiteral("{\"success\":false,\"message\":\"Payment timed out\"}"));
        // The cancel may still be on its way when the result is there, so it is waited for.
        QTRY_COMPARE(agent.received().size(), 2);
        QCOMPARE(agent.received().at(1),
                 QStringLiteral("{\"action\":\"pos.pay.cancel\",\"id\":\"1712345678901\"}"));
    }

    // Both ways of losing the link must give the caller the same result.
    void paymentEndsAtOnceWhenTheLinkDrops_data()
    {
        QTest::addColumn<bool>("closeFrame"); // a close frame, or the connection simply gone
        QTest::addRow("closed") << true;
        QTest::addRow("aborted") << false;
    }

    // The answer would have to come on the link: once it is gone, the wait does not run its minutes.
    void paymentEndsAtOnceWhenTheLinkDrops()
    {
        QFETCH(bool, closeFrame);
        FakeAgent agent;
        QVERIFY(agent.listen());
        // Neither the payment wait of 60 s nor the first retry after 2 s is due this early, so
        // only the drop can end the payment.
        AgentClient client(AgentTimings{1s, 60s});
        QVERIFY(connectTo(client, agent));
        // Connected after connectTo, so the first message it sees is the payment request. The
        // agent stops listening before it drops the client, so that no reconnect can succeed.
        connect(&agent, &FakeAgent::messageReceived, &agent, [&] {
            agent.stopListening();
            if (closeFrame)
                agent.closeClients();
            else
                agent.abortClients();
        });

        const auto outcome = testsupport::await(client.payByCard(QStringLiteral("5"), 3.0));
        QVERIFY(outcome.ok());
        QCOMPARE(compact(*outcome.value),
                 QStringLiteral("{\"success\":false,\"message\":\"Agent not connected\"}"));
        // No cancel follows the request, since there is no link left to carry it.
        QCOMPARE(agent.receivedActions(), QStringList{QStringLiteral("pos.pay")});
        QCOMPARE(client.state(), AgentState::disconnected);
    }

    // cancelPayment ends the wait with a result made by the client and sends the agent a cancel.
    // The payment is still listened for after that, so an answer that comes later is reported
    // through latePaymentAnswer.
    void cancelEndsTheWaitAndTellsTheAgent()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings(60s));
        QVERIFY(connectTo(client, agent));
        QSignalSpy late(&client, &AgentClient::latePaymentAnswer);
        auto task = client.payByCard(QStringLiteral("77"), 4.5);
        // The payment is cancelled only once its request has reached the agent, so it is certain
        // that a terminal could already be busy with it.
        QTRY_COMPARE(agent.received().size(), 1);
        QVERIFY(client.cancelPayment(QStringLiteral("77")));
        const auto outcome = testsupport::await(std::move(task));
        QVERIFY(outcome.ok());
        QCOMPARE(compact(*outcome.value),
                 QStringLiteral("{\"success\":false,\"message\":\"Payment cancelled\"}"));
        QTRY_COMPARE(agent.received().size(), 2);
        QCOMPARE(agent.received().at(1), QStringLiteral("{\"action\":\"pos.pay.cancel\",\"id\":\"77\"}"));

        // An answer for a payment nobody asked about is no late answer; the cancelled one's is, once.
        deliver(client, agent,
                {AgentFrame::json(js("{'action':'pos.pay.result','id':'12','success':true}")),
                 AgentFrame::json(js("{'action':'pos.pay.result','id':77,'success':true}")),
                 AgentFrame::json(js("{'action':'pos.pay.result','id':'77','success':true}"))});
        // The message for 12 fits no payment. The number 77 fits the cancelled one and, being an
        // approval, settles it, so the third message finds nothing left to report on.
        QCOMPARE(late.size(), 1);
        QCOMPARE(late.at(0).at(0).toString(), QStringLiteral("77"));
        QVERIFY(AgentClient::isApproved(late.at(0).at(1).value<Json>()));
    }

    // An answer without an id is taken for the payment still being listened for, of which there is
    // just one here.
    void lateAnswersOfPaymentsThatEndedWithoutOne_data()
    {
        QTest::addColumn<QString>("ending"); // timeout or link
        QTest::addColumn<bool>("withId");
        QTest::addRow("timed out, answer with id") << QStringLiteral("timeout") << true;
        QTest::addRow("timed out, answer without id") << QStringLiteral("timeout") << false;
        QTest::addRow("link lost, answer after reconnecting") << QStringLiteral("link") << true;
    }

    void lateAnswersOfPaymentsThatEndedWithoutOne()
    {
        QFETCH(QString, ending);
        QFETCH(bool, withId);
        FakeAgent agent;
        QVERIFY(agent.listen());
        // The timeout rows let the wait run out after 100 ms. For the lost link it is 60 s, so
        // that only the drop can end it.
        AgentClient client(fastTimings(ending == QStringLiteral("timeout") ? 100ms : 60s));
        QVERIFY(connectTo(client, agent));
        QSignalSpy late(&client, &AgentClient::latePaymentAnswer);
        // Single shot, because the opening requests sent after the reconnect would fire it again
        // and drop the new link as well.
        if (ending == QStringLiteral("link"))
            connect(&agent, &FakeAgent::messageReceived, &agent, [&] { agent.abortClients(); },
                    Qt::SingleShotConnection);
        const auto outcome = testsupport::await(client.payByCard(QStringLiteral("31"), 9.0));
        QVERIFY(outcome.ok());
        QVERIFY(late.isEmpty());
        // After a lost link the client connects again by itself, and the payment must still be
        // known on the new link.
        QTRY_COMPARE(client.state(), AgentState::connected);
        Json answer = js("{'action':'pos.pay.result','status':'approved'}");
        if (withId)
            answer["id"] = "31";
        agent.sendJson(answer);
        QTRY_COMPARE(late.size(), 1);
        // The signal names the payment even when the answer did not.
        QCOMPARE(late.at(0).at(0).toString(), QStringLiteral("31"));
    }

    // The terminal may still approve a payment after it acknowledged its cancel, or after declining
    // it; the money is then taken. So the payment is listened for until its approval comes, and every
    // answer on the way is reported and logged.
    void everyAnswerIsHeardUntilTheApproval_data()
    {
        QTest::addColumn<QStringList>("replies");  // the agent's answers to the request, in one go
        QTest::addColumn<bool>("operatorCancels"); // then the operator calls the payment off
        QTest::addColumn<QStringList>("later");    // the answers after the wait ended
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("heard");

        const QString cancelled = QStringLiteral("{\"success\":false,\"message\":\"Payment cancelled\"}");
        // The operator's cancel is the outcome, so both answers after it are late ones. The
        // acknowledgement counts as declined and leaves the payment open; the approval closes it.
        QTest::addRow("cancel acknowledged, then approved")
            << QStringList{} << true
            << QStringList{QStringLiteral("{'action':'pos.pay.cancelled','id':'77'}"),
                           QStringLiteral("{'action':'pos.pay.result','id':'77','success':true}")}
            << cancelled
            << QStringList{QStringLiteral("77 pos.pay.cancelled declined"),
                           QStringLiteral("77 pos.pay.result approved")};
        QTest::addRow("cancel acknowledged, declined, then approved")
            << QStringList{} << true
            << QStringList{QStringLiteral("{'action':'pos.pay.cancelled','id':'77'}"),
                           QStringLiteral(
                               "{'action':'pos.pay.result','id':77,'success':false,'message':'Declined'}"),
                           QStringLiteral("{'type':'POS.PAY.RESULT','id':'77','status':'approved'}")}
            << cancelled
            << QStringList{QStringLiteral("77 pos.pay.cancelled declined"),
                           QStringLiteral("77 pos.pay.result declined"),
                           QStringLiteral("77 pos.pay.result approved")};
        // Without ids both answers go to the one payment still open, and the first of them must
        // not close it, or the approval would find nothing.
        QTest::addRow("cancel acknowledged and approved, without ids")
            << QStringList{} << true
            << QStringList{QStringLiteral("{'action':'pos.pay.cancelled'}"),
                           QStringLiteral("{'action':'pos.pay.result','approved':true}")}
            << cancelled
            << QStringList{QStringLiteral("77 pos.pay.cancelled declined"),
                           QStringLiteral("77 pos.pay.result approved")};
        // Both arrive before the payment's caller resumes.
        QTest::addRow("cancelled on the terminal, approved in the same breath")
            << QStringList{QStringLiteral("{'action':'pos.pay.cancelled','id':'77'}"),
                           QStringLiteral("{'action':'pos.pay.result','id':'77','success':true}")}
            << false << QStringList{} << QStringLiteral("{\"action\":\"pos.pay.cancelled\",\"id\":\"77\"}")
            << QStringList{QStringLiteral("77 pos.pay.result approved")};
        // The refusal ends the wait and is the outcome, so it is not among the late answers; only
        // the approval after it is.
        QTest::addRow("declined, then approved")
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':'77','success':false}")} << false
            << QStringList{QStringLiteral("{'action':'pos.pay.result','id':'77','success':true}")}
            << QStringLiteral("{\"action\":\"pos.pay.result\",\"id\":\"77\",\"success\":false}")
            << QStringList{QStringLiteral("77 pos.pay.result approved")};
    }

    void everyAnswerIsHeardUntilTheApproval()
    {
        QFETCH(QStringList, replies);
        QFETCH(bool, operatorCancels);
        QFETCH(QStringList, later);
        QFETCH(QString, outcome);
        QFETCH(QStringList, heard);
        FakeAgent agent;
        QVERIFY(agent.listen());
        AgentClient client(fastTimings(60s));
        QVERIFY(connectTo(client, agent));
        // An empty list of replies leaves the request unanswered, and the wait is then ended by
        // the operator's cancel.
        agent.setReply(QStringLiteral("pos.pay"), framesOf(replies));
        QSignalSpy late(&client, &AgentClient::latePaymentAnswer);
        QSignalSpy closed(&client, &AgentClient::paymentClosed);
        AgentLog log;

        auto task = client.payByCard(QStringLiteral("77"), 4.5);
        QTRY_COMPARE(agent.received().size(), 1);
        if (operatorCancels)
            client.cancelPayment(QStringLiteral("77"));
        const auto result = testsupport::await(std::move(task));
        QVERIFY(result.ok());
        QCOMPARE(compact(*result.value), outcome);
        deliver(client, agent, framesOf(later));

        QCOMPARE(heardOf(late), heard);
        // However many answers came, the payment is closed once and is then gone from the
        // unsettled ones.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toString(), QStringLiteral("77"));
        QVERIFY(client.unsettledPayments().isEmpty());
        // Each answer heard left a line, the approval a warning of its own.
        QCOMPARE(AgentLog::about(QStringLiteral("77"), QStringLiteral("after its wait ended")).size(),
                 heard.size());
        // These words contain the shorter ones counted above, so the approval's line is in both
        // counts: with two answers heard there are two lines, and one of them is the approval's.
        QCOMPARE(
            AgentLog::about(QStringLiteral("77"), QStringLiteral("approved after its wait ended")).size(), 1);

        // Once approved it is settled: another approval is not reported again, only logged.
        deliver(client, agent,
                framesOf({QStringLiteral("{'action':'pos.pay.result','id':'77','success':true}")}));
        QCOMPARE(late.size(), heard.size());
        QCOMPARE(AgentLog::about(QStringLiteral("77"), QStringLiteral("not expected")).size(), 1);
    }

    // Listening ends a while after the wait (in the product, well past it): what comes later is only
    // logged, loudly when it is an approval.
    void answersPastTheLimitAreOnlyLogged()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        // The third value, 1 s, is how long the client goes on listening after the wait has ended.
        // The payment wait of 60 s is never reached, because the cancel ends it.
        AgentClient client(AgentTimings{testRetryUnit, 60s, 1s});
        QVERIFY(connectTo(client, agent));
        QSignalSpy late(&client, &AgentClient::latePaymentAnswer);
        QSignalSpy closed(&client, &AgentClient::paymentClosed);
        AgentLog log;

        auto task = client.payByCard(QStringLiteral("88"), 6.0);
        QTRY_COMPARE(agent.received().size(), 1);
        client.cancelPayment(QStringLiteral("88"));
        QVERIFY(testsupport::await(std::move(task)).ok());
        // A payment that ended without an approval stays in this list for as long as it is
        // listened for.
        QCOMPARE(client.unsettledPayments(), QStringList{QStringLiteral("88")});
        // Within the limit an acknowledgement is heard and listening goes on.
        deliver(client, agent, framesOf({QStringLiteral("{'action':'pos.pay.cancelled','id':'88'}")}));
        QCOMPARE(heardOf(late), QStringList{QStringLiteral("88 pos.pay.cancelled declined")});
        QVERIFY(closed.isEmpty());

        // wait() allows 5 s by default, well past the 1 s set above. This time the payment is
        // closed by the limit and not by an approval.
        QVERIFY(closed.wait());
        QCOMPARE(closed.at(0).at(0).toString(), QStringLiteral("88"));
        QVERIFY(client.unsettledPayments().isEmpty());
        QCOMPARE(
            AgentLog::about(QStringLiteral("88"), QStringLiteral("no answer is expected for it any more"))
                .size(),
            1);
        deliver(client, agent,
                framesOf({QStringLiteral("{'action':'pos.pay.result','id':'88','success':true}")}));
        // Still just the acknowledgement from before: the approval came after the limit and is
        // found only in the log.
        QCOMPARE(late.size(), 1);
        QCOMPARE(AgentLog::about(QStringLiteral("88"), QStringLiteral("not expected")).size(), 1);
    }

    // Payments running side by side: each answer goes to the payment it names, and each payment is
    // listened for until its own approval.
    void interleavedPaymentsEachHearTheirOwnAnswers()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        // Only payment 2 gets an answer. The action is tested first, because the opening requests
        // carry no id to look at.
        agent.setResponder([](const Json &request) -> QList<AgentFrame> {
            if (request["action"] != "pos.pay" || request["id"] != "2")
                return {};
            return {AgentFrame::json(js("{'action':'pos.pay.result','id':'2','success':true}"))};
        });
        AgentClient client(fastTimings(60s));
        QVERIFY(connectTo(client, agent));
        QSignalSpy late(&client, &AgentClient::latePaymentAnswer);
        QSignalSpy closed(&client, &AgentClient::paymentClosed);

        auto first = client.payByCard(QStringLiteral("1"), 1.0);
        auto second = client.payByCard(QStringLiteral("2"), 2.0);
        auto third = client.payByCard(QStringLiteral("3"), 3.0);
        QTRY_COMPARE(agent.received().size(), 3);
        // Payments 1 and 3 are cancelled in the opposite order to their start, so the list of
        // unsettled payments is seen to follow the order in which the waits ended.
        client.cancelPayment(QStringLiteral("3"));
        client.cancelPayment(QStringLiteral("1"));
        QCOMPARE(text((*testsupport::await(std::move(first)).value)["message"]),
                 QStringLiteral("Payment cancelled"));
        QVERIFY(AgentClient::isApproved(*testsupport::await(std::move(second)).value));
        QCOMPARE(text((*testsupport::await(std::move(third)).value)["message"]),
                 QStringLiteral("Payment cancelled"));
        QCOMPARE(client.unsettledPayments(), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));

        // Payment 1 is approved between the two answers for 3, which stays open through its
        // refusal until its own approval. The answer for 2 is a repeat: that payment was settled
        // within its wait, so it is not reported as late.
        deliver(client, agent,
                framesOf({QStringLiteral("{'action':'pos.pay.cancelled','id':'3'}"),
                          QStringLiteral("{'action':'pos.pay.cancelled','id':'1'}"),
                          QStringLiteral("{'action':'pos.pay.result','id':'1','success':true}"),
                          QStringLiteral("{'action':'pos.pay.result','id':'3','success':false}"),
                          QStringLiteral("{'action':'pos.pay.result','id':'2','success':true}"),
                          QStringLiteral("{'action':'pos.pay.result','id':'3','status':'approved'}")}));
        QCOMPARE(heardOf(late), (QStringList{QStringLiteral("3 pos.pay.cancelled declined"),
                                             QStringLiteral("1 pos.pay.cancelled declined"),
                                             QStringLiteral("1 pos.pay.result approved"),
                                             QStringLiteral("3 pos.pay.result declined"),
                                             QStringLiteral("3 pos.pay.result approved")}));
        QStringList closedIds;
        for (const QList<QVariant> &arguments : closed)
            closedIds.append(arguments.at(0).toString());
        // Payment 2 comes first, because an approval within the wait closes a payment too. Then 1
        // and 3 follow in the order of their approvals.
        QCOMPARE(closedIds, (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
        QVERIFY(client.unsettledPayments().isEmpty());
    }

    // Without a link a payment does not wait at all: its result says at once that the agent is not
    // connected. This holds for a client that was never given an address as well as for one whose
    // handshake is under way.
    void paymentWithoutAgent()
    {
        AgentClient client(fastTimings());
        const auto outcome = testsupport::await(client.payByCard(QStringLiteral("1"), 12.0));
        QVERIFY(outcome.ok());
        QCOMPARE(compact(*outcome.value),
                 QStringLiteral("{\"success\":false,\"message\":\"Agent not connected\"}"));

        FakeAgent agent;
        QVERIFY(agent.listen());
        agent.setRefuseHandshakes(true);
        client.configure(agent.url());
        // The event loop has not run since configure, so the handshake is still open when the next
        // payment is asked for.
        QCOMPARE(client.state(), AgentState::connecting);
        const auto whileConnecting = testsupport::await(client.payByCard(QStringLiteral("2"), 12.0));
        QCOMPARE(text((*whileConnecting.value)["message"]), QStringLiteral("Agent not connected"));
    }

    // The task outlives the client it came from. When the client is destroyed the wait must end
    // with a result, since no answer can reach it any more.
    void paymentEndsWhenClientGoes()
    {
        FakeAgent agent;
        QVERIFY(agent.listen());
        // Held by pointer, so that the test can destroy the client while the payment waits. With a
        // wait of 60 s a timeout cannot be what ends it.
        auto client = std::make_unique<AgentClient>(fastTimings(60s));
        QVERIFY(connectTo(*client, agent));
        auto task = client->payByCard(QStringLiteral("9"), 1.0);
        // Makes sure that the payment is really under way, with its request sent, before the
        // client goes.
        QTRY_COMPARE(agent.received().size(), 1);
        client.reset();
        const auto outcome = testsupport::await(std::move(task));
        QVERIFY(outcome.ok());
        QCOMPARE(text((*outcome.value)["message"]), QStringLiteral("Agent not connected"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header; without it the
// class's meta-object code would not be built.
QTEST_GUILESS_MAIN(TestAgentClient)
#include "tst_agent_client.moc"
