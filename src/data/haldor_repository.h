#pragma once

// The data source of a signed-in session: the store's back office, reached through the shared
// ApiClient. Each operation asks the terminal's own contract endpoint first and turns to the back
// office's generic endpoint only when the server does not have the contract one (404 or 405).
// Nothing is cached; every call asks the server again.

#include "api/api_client.h"
#include "data/background_read.h"
#include "data/haldor_mapping.h"
#include "data/haldor_order_bodies.h"
#include "data/pos_repository.h"

#include <QDateTime>
#include <exception>
#include <optional>

class HaldorRepository : public PosRepository
{
public:
    // Most items read from the generic item list, and the page size it is read in.
    static constexpr int itemLimit = 5000;
    static constexpr int itemPageSize = 500;

    explicit HaldorRepository(ApiClient &client);

    // The server address in use.
    QString sourceLabel() const override;
    QCoro::Task<Catalog> loadCatalog() override;
    QCoro::Task<QList<OrderSummary>> loadOrders() override;
    QCoro::Task<QList<TableInfo>> loadTables() override;
    QCoro::Task<QString> submitOrder(OrderDraft draft) override;
    // The contract order, and the generic order stamped with `takenAt`.
    OrderBodies orderBodies(const OrderDraft &draft, const QDateTime &takenAt) const override;
    QCoro::Task<QString> sendOrder(OrderDraft draft, OrderBodies bodies) override;
    QCoro::Task<void> updateOrderStatus(OrderSummary order, OrderStatus status) override;
    void supersedeLoads() override;

    // The settings' store id when one is set, else none.
    std::optional<QString> storeId() const;
    // {"StoreId": id} when a store id is set, else nothing. Only contract reads carry it.
    ApiQuery storeQuery() const;

    // A failure that means "the server has no such endpoint": an ApiException with 404 or 405.
    static bool isMissingEndpoint(const std::exception_ptr &error);

    // The contract catalogue from the answer's bytes, envelope and failures included: what
    // loadCatalog() reads on its worker thread. Throws ReadSuperseded once `ticket` is superseded.
    static Catalog readContractCatalogue(const ApiAnswer &answer, const ReadGate::Ticket &ticket);

    // The mappings of answers and the order bodies under the repository's names; they are
    // described where they live, in haldor_mapping.h and haldor_order_bodies.h.
    using ItemCategories = HaldorMapping::ItemCategories;
    static Catalog catalogFromContract(const Json &answer);
    static QList<Category> categoriesFromDepartments(const Json &answer);
    static qsizetype addItemPage(const Json &page, const ItemCategories &categories,
                                 QList<Product> &products);
    static OrderSummary orderFromJson(const Json &element);
    static QList<TableInfo> tablesFromAnswer(const Json &answer);
    static TableInfo tableFromJson(const Json &element);
    static ServiceType serviceFromType(const Json *value);
    static OrderStatus statusFrom(const Json &order);
    static std::optional<QDateTime> parseTime(const QString &text);
    static QString utcTimestamp(const QDateTime &moment);
    static Json contractOrder(const OrderDraft &draft, const std::optional<QString> &storeId);
    static Json genericOrder(const OrderDraft &draft, const QString &timestamp);
    static QString serviceKey(ServiceType service);
    // The message for a status the generic endpoints cannot set.
    static QString statusNeedsContractMessage(OrderStatus status);

private:
    QCoro::Task<Catalog> _catalogFromGenericEndpoints();

    ApiClient &_client;
    // A newer catalogue read supersedes an older one; the end of the session supersedes all reads.
    ReadGate _catalogReads;
    ReadGate _sessionReads;
};
