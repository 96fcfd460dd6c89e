#pragma once

// The one contract through which the terminal reads the store's menu, orders and floor plan and
// writes new orders and status changes. Met by the demo source and the back-office source.

#include "api/json_readers.h"
#include "domain/cart.h"
#include "domain/models.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

// An order in the exact form it goes to the server, built once when it is taken, so that sending it
// again after an outage posts what was recorded. `fallback` is what is posted instead when the
// server has no endpoint for `primary`; either is null when the source posts nothing.
struct OrderBodies
{
    Json primary;
    Json fallback;
};

class PosRepository
{
public:
    virtual ~PosRepository();

    // A short text naming where the data comes from.
    virtual QString sourceLabel() const = 0;

    // The three loads may run at the same time. Failures are thrown.
    virtual QCoro::Task<Catalog> loadCatalog() = 0;
    // Newest first; the list belongs to the caller.
    virtual QCoro::Task<QList<OrderSummary>> loadOrders() = 0;
    // May be empty.
    virtual QCoro::Task<QList<TableInfo>> loadTables() = 0;

    // Records the order and gives the number to show and print (empty when the source gives
    // none). The next loadOrders() includes it.
    virtual QCoro::Task<QString> submitOrder(OrderDraft draft) = 0;
    // The bodies `draft` is sent as, taken at `takenAt`. The demo source posts nothing: both null.
    virtual OrderBodies orderBodies(const OrderDraft &draft, const QDateTime &takenAt) const;
    // Sends an order built earlier by orderBodies(); gives the number as submitOrder() does.
    // Failures are thrown as they are (ApiException for an answer, HttpClientException for none).
    virtual QCoro::Task<QString> sendOrder(OrderDraft draft, OrderBodies bodies);

    // Sets the status of the order with order.id; the next loadOrders() shows it.
    virtual QCoro::Task<void> updateOrderStatus(OrderSummary order, OrderStatus status) = 0;

    // The session is ending: reads still running stop and fail with ReadSuperseded.
    virtual void supersedeLoads() {}

protected:
    PosRepository() = default;
    PosRepository(const PosRepository &) = default;
    PosRepository &operator=(const PosRepository &) = default;
};
