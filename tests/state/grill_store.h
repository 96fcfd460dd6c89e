/*
 * A scripted back office for session tests, made of one reply per method and path, with a helper
 * that opens settings pointing at it. The create handler changes Store's order list and the list
 * handler reads it as each request arrives, so a placed order shows in the next reload. Tests swap
 * single replies to stage a failure, then call acceptOrders() to take orders again. Both handlers
 * keep the Store's address, so it must stay where it was built while its server can answer.
 */
#pragma once

// A grill's back office that signs the operator in, serves its menu, floor plan and orders, and
// numbers the orders it is sent from 2001, listing them newest first with the one it started with.

#include "brand/brand.h"
#include "config/app_config.h"
#include "support/fake_back_office.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace grillstore {

using namespace testsupport;
using Json = nlohmann::ordered_json;

inline const QString lookupPath = QStringLiteral("api/services/app/Account/IsTenantAvailable");
inline const QString loginPath = QStringLiteral("api/TokenAuth/Authenticate");
inline const QString sessionPath = QStringLiteral("api/services/app/Session/GetCurrentLoginInformations");
inline const QString logoutPath = QStringLiteral("api/TokenAuth/LogOut");
inline const QString catalogPath = QStringLiteral("api/services/app/Olvento/GetCatalog");
inline const QString ordersPath = QStringLiteral("api/services/app/Olvento/GetOrders");
inline const QString floorPlanPath = QStringLiteral("api/services/app/Olvento/GetFloorPlan");
inline const QString createOrderPath = QStringLiteral("api/services/app/Olvento/CreateOrder");
inline const QString setStatusPath = QStringLiteral("api/services/app/Olvento/SetOrderStatus");

// Parsing throws on malformed JSON, so a broken data file stops Store's constructor instead of
// serving a wrong menu.
inline Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromLatin1(name)).toStdString());
}

// One order as the back office lists it.
inline Json serverOrder(const std::string &id, int number)
{
    // Only id and number vary. The rest is fixed whatever was posted, so tests can tell orders
    // apart by those two alone.
    return {{"id", id},         {"receiptNumber", number}, {"source", "Local"}, {"type", 3},
            {"total", 9.5},     {"statusName", "ACCEPTED"}, {"paymentMethodTitle", "Cash"},
            {"transactionTime", "2026-12-15T12:00:00.000Z"}};
}

inline Json orderPage(const std::vector<Json> &orders)
{
    // The page holds copies, so one built earlier keeps the old list after more orders arrive and
    // can serve as a stale answer.
    Json items = Json::array();
    for (const Json &order : orders)
        items.push_back(order);
    return {{"totalCount", orders.size()}, {"items", items}};
}

// A store's back office that remembers the orders it was sent.
struct Store
{
    FakeBackOffice server;
    std::vector<Json> orders{serverOrder("o-1", 1001)};
    int nextNumber = 2001;

    Store()
    {
        server.on("POST", lookupPath, FakeReply::envelope({{"state", 1}, {"tenantId", 7}}));
        server.on("POST", loginPath,
                  FakeReply::envelope({{"accessToken", "secret-token"}, {"userId", 3}, {"expireInSeconds", 600}}));
        server.on("GET", sessionPath,
                  FakeReply::envelope({{"user", {{"name", "Sam"}, {"surname", "Baker"}}},
                                       {"tenant", {{"name", "Harbour Grill"}}}}));
        server.on("GET", logoutPath, FakeReply::envelope(nullptr));
        server.on("GET", catalogPath, FakeReply::envelope(fixture("backoffice_contract_catalog.json")));
        server.on("GET", floorPlanPath, FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        // Built per request from the current list, unlike the fixed replies around it.
        server.on("GET", ordersPath, [this](const RecordedRequest &) { return FakeReply::envelope(orderPage(orders)); });
        acceptOrders();
        server.on("POST", setStatusPath, FakeReply::envelope(nullptr));
    }

    // Also undoes a test's override of the create reply. Numbering carries on from where it was.
    void acceptOrders()
    {
        server.on("POST", createOrderPath, [this](const RecordedRequest &) {
            // The first order gets 2001 and id "o-2001", and leaves 2002 for the next. The posted
            // body is not read.
            const int number = nextNumber++;
            const std::string id = "o-" + std::to_string(number);
            orders.insert(orders.begin(), serverOrder(id, number));
            return FakeReply::envelope({{"id", id}, {"number", number}});
        });
    }
};

// Settings in `dir`, pointing at `serverUrl` and at the agent on `agentUrl` (none when empty).
inline std::unique_ptr<AppConfig> grillConfig(const QTemporaryDir &dir, const QString &serverUrl, const QString &agentUrl)
{
    Brand brand;
    brand.id = QStringLiteral("olvento");
    brand.displayName = QStringLiteral("Olvento POS");
    // The .invalid domain never resolves, so a call that missed the address set below would fail
    // instead of reaching a real host.
    brand.defaultApiBaseUrl = QStringLiteral("https://backoffice.invalid");
    brand.defaultTenancyName = QStringLiteral("olvento-demo");
    std::unique_ptr<AppConfig> config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
    config->setApiBaseUrl(serverUrl);
    config->setAgentUrl(agentUrl);
    return config;
}

} // namespace grillstore
