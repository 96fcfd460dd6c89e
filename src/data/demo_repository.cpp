/*
 * Serves the menu and tables straight from DemoData, while orders live in a member list that
 * loadOrders copies out. submitOrder takes the next number, turns the draft into a record through
 * _orderFromDraft and puts it at the front. updateOrderStatus replaces an entry of the same list,
 * found by id.
 */
#include "data/demo_repository.h"

DemoRepository::DemoRepository(QList<OrderSummary> orders, int nextNumber)
    : _orders(std::move(orders))
    , _nextNumber(nextNumber)
{}

QString DemoRepository::sourceLabel() const
{
    return QStringLiteral("Demo data");
}

QCoro::Task<Catalog> DemoRepository::loadCatalog()
{
    co_return DemoData::catalog();
}

QCoro::Task<QList<OrderSummary>> DemoRepository::loadOrders()
{
    // A copy: later submissions change the repository's list, never the caller's.
    co_return QList<OrderSummary>(_orders);
}

QCoro::Task<QList<TableInfo>> DemoRepository::loadTables()
{
    co_return DemoData::tables();
}

QCoro::Task<QString> DemoRepository::submitOrder(OrderDraft draft)
{
    // Used first, then advanced: from the default start the first order gets 1043 and the second
    // 1044.
    const int number = _nextNumber++;
    _orders.prepend(_orderFromDraft(draft, number));
    co_return QString::number(number);
}

QCoro::Task<void> DemoRepository::updateOrderStatus(OrderSummary order, OrderStatus status)
{
    // The reference lets the assignment change the stored entry in place. An id that is not in the
    // list changes nothing and the task still completes.
    for (OrderSummary &entry : _orders) {
        if (entry.id == order.id) {
            entry = entry.copyWith(status);
            break;
        }
    }
    co_return;
}

OrderSummary DemoRepository::_orderFromDraft(const OrderDraft &draft, int number)
{
    OrderSummary order;
    order.id = QStringLiteral("demo-") + QString::number(number);
    order.number = QString::number(number);
    order.source = QStringLiteral("Local");
    order.service = draft.service;
    // A table outranks a typed name: table 4 with the name Ann gives "Table 4".
    if (draft.tableName)
        order.customerName = QStringLiteral("Table ") + *draft.tableName;
    else if (!draft.customerName.isEmpty())
        order.customerName = draft.customerName;
    else
        order.customerName = QStringLiteral("Walk-in");
    order.phone = draft.phone;
    order.total = draft.total;
    order.status = OrderStatus::accepted;
    // A pay-by-link order is sent unpaid and shows so until the link is paid.
    order.paymentMethod = draft.paid ? draft.paymentMethod : QStringLiteral("Unpaid");
    order.time = QDateTime::currentDateTime();
    order.address = draft.address;
    order.note = draft.note;
    order.lines.reserve(draft.lines.size());
    for (const OrderDraftLine &line : draft.lines) {
        // The line total is worked out here: 3 at 4.50 gives 13.50.
        order.lines.append(OrderLineSummary{static_cast<double>(line.qty), line.name, line.size,
                                            line.modifierText(), line.unitPrice * line.qty});
    }
    return order;
}
