#pragma once

// The data source of demo mode: the built-in menu and floor plan, and orders kept in memory on
// top of the demo orders. Every answer is ready at once and nothing fails.

#include "data/demo_data.h"
#include "data/pos_repository.h"

class DemoRepository : public PosRepository
{
public:
    explicit DemoRepository(QList<OrderSummary> orders = DemoData::orders(),
                            int nextNumber = DemoData::firstOrderNumber);

    QString sourceLabel() const override;
    QCoro::Task<Catalog> loadCatalog() override;
    QCoro::Task<QList<OrderSummary>> loadOrders() override;
    QCoro::Task<QList<TableInfo>> loadTables() override;
    QCoro::Task<QString> submitOrder(OrderDraft draft) override;
    QCoro::Task<void> updateOrderStatus(OrderSummary order, OrderStatus status) override;

    // Newest first.
    const QList<OrderSummary> &orders() const { return _orders; }
    int nextNumber() const { return _nextNumber; }

    // The order record a draft becomes under the given number (no state is touched).
    static OrderSummary _orderFromDraft(const OrderDraft &draft, int number);

private:
    QList<OrderSummary> _orders;
    int _nextNumber;
};
