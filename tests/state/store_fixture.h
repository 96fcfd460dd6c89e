#pragma once

// A store's back office that takes orders and lists them, and a terminal signed in to it with its
// journal in a folder of the test's own.

#include "brand/brand.h"
#include "config/app_config.h"
#include "state/app_state.h"
#include "support/fake_agent.h"
#include "support/fake_back_office.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace storefixture {

using namespace testsupport;
using Json = nlohmann::ordered_json;

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

inline const QString createOrderPath = s("api/services/app/Olvento/CreateOrder");
inline const QString ordersPath = s("api/services/app/Olvento/GetOrders");

inline Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromLatin1(name)).toStdString());
}

// Takes every order it is sent and numbers it from 2001; lists them newest first.
struct Store
{
    FakeBackOffice server;
    std::vector<Json> orders;
    int nextNumber = 2001;

    Store()
    {
        server.on("POST", s("api/services/app/Account/IsTenantAvailable"),
                  FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
        server.on("POST", s("api/TokenAuth/Authenticate"),
                  FakeReply::envelope({{"accessToken", "token"}, {"userId", 3}, {"expireInSeconds", 600}}));
        server.on("GET", s("api/services/app/Session/GetCurrentLoginInformations"),
                  FakeReply::envelope({{"user", {{"name", "Sam"}}}, {"tenant", {{"name", "Harbour Grill"}}}}));
        server.on("GET", s("api/TokenAuth/LogOut"), FakeReply::envelope(nullptr));
        server.on("GET", s("api/services/app/Olvento/GetCatalog"),
                  FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        server.on("GET", s("api/services/app/Olvento/GetFloorPlan"),
                  FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        server.on("GET", ordersPath, [this](const RecordedRequest &) {
            Json items = Json::array();
            for (const Json &order : orders)
                items.push_back(order);
            return FakeReply::envelope({{"totalCount", orders.size()}, {"items", items}});
        });
        acceptOrders();
    }

    void acceptOrders()
    {
        server.on("POST", createOrderPath, [this](const RecordedRequest &) { return accept(); });
    }

    FakeReply accept()
    {
        const int number = nextNumber++;
        const std::string id = "o-" + std::to_string(number);
        orders.insert(orders.begin(), Json{{"id", id},
                                       {"receiptNumber", number},
                                       {"type", 1},
                                       {"total", 8.5},
                                       {"statusName", "PENDING"},
                                       {"transactionTime", "2026-12-15T12:00:00.000Z"}});
        return FakeReply::envelope({{"id", id}, {"number", number}});
    }

    QList<RecordedRequest> orderPosts() const { return server.requestsTo(createOrderPath); }
    // The notes of the orders posted, in the order they arrived.
    QStringList postedNotes() const
    {
        QStringList notes;
        for (const RecordedRequest &post : orderPosts())
            notes.append(QString::fromStdString(post.json().value("note", "")));
        return notes;
    }
};

// An address on which nothing listens: connections are refused.
inline QString refusingUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return s("http://127.0.0.1:") + QString::number(port);
}

// Reads each request to its end and closes the connection without answering: the connection is
// lost after the order went out.
class DroppingServer : public QObject
{
public:
    DroppingServer()
    {
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    _received += socket->readAll();
                    // Headers, then a body of Content-Length bytes.
                    const qsizetype end = _received.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray marker = "content-length:";
                    const qsizetype at = _received.toLower().indexOf(marker);
                    const qsizetype lengthEnd = _received.indexOf("\r\n", at);
                    const int length = _received.mid(at + marker.size(), lengthEnd - at - marker.size()).trimmed().toInt();
                    if (_received.size() - end - 4 < length)
                        return;
                    ++requests;
                    _received.clear();
                    socket->abort();
                    socket->deleteLater();
                });
            }
        });
    }
    QString url() const { return s("http://127.0.0.1:") + QString::number(_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer _server;
    QByteArray _received;
};

// A terminal whose settings and journals live in `dir`, pointing at `serverUrl`.
struct Terminal
{
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;

    Terminal(const QTemporaryDir &dir, const QString &serverUrl, const QString &agentUrl = QString())
    {
        Brand brand;
        brand.id = s("olvento");
        brand.displayName = s("Olvento POS");
        brand.defaultApiBaseUrl = s("https://backoffice.invalid");
        brand.defaultTenancyName = s("harbour");
        config = AppConfig::open(brand, dir.filePath(s("settings.ini")));
        config->setApiBaseUrl(serverUrl);
        config->setAgentUrl(agentUrl);
        state = std::make_unique<AppState>(*config);
        state->setJournalFolder(dir.filePath(s("journal")));
        state->api().setTimeout(std::chrono::seconds(5));
        state->agent().setTimings({std::chrono::milliseconds(10), std::chrono::milliseconds(500)});
    }

    // The terminal is taken down at rest. Work nobody awaits may still be under way (a round of
    // sending waiting orders, which ends by reloading them; the orders loaded at sign-in): cut off,
    // its request would never answer and its coroutines would stay suspended for good.
    ~Terminal()
    {
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            // A round's next request follows through the event queue: quiet over a few turns of it.
            QTest::qWait(20);
            if (state->api().requestsInFlight() == 0) {
                QTest::qWait(20);
                if (state->api().requestsInFlight() == 0)
                    break;
            }
        }
    }

    // Signs in and waits for the menu.
    bool signIn()
    {
        if (!await(state->signIn(s("harbour"), s("sam"), s("pw"))).ok())
            return false;
        QDeadlineTimer deadline(5000);
        while ((state->busy() || state->catalog().products.isEmpty()) && !deadline.hasExpired())
            QTest::qWait(10);
        return !state->catalog().products.isEmpty();
    }

    bool agentConnected()
    {
        QDeadlineTimer deadline(5000);
        while (state->agent().state() != AgentState::connected && !deadline.hasExpired())
            QTest::qWait(10);
        return state->agent().state() == AgentState::connected;
    }

    // One product without options, with a note that tells the orders apart.
    void fillBasket(const QString &note)
    {
        for (const Product &product : state->catalog().products) {
            if (!product.hasOptions()) {
                state->cart().add(ItemSelection(product));
                break;
            }
        }
        state->cart().setAdjustments(std::nullopt, std::nullopt, note, std::nullopt);
    }
};

} // namespace storefixture
