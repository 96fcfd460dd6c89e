/*
 * Supplies the fixed lists and English labels of the service types and order statuses, plus the
 * category filter and the status-changing copy. Nothing here keeps state, and results are returned
 * by value.
 */
#include "domain/models.h"

QList<ServiceType> allServiceTypes()
{
    return {ServiceType::delivery, ServiceType::collection, ServiceType::dineIn, ServiceType::takeaway};
}

QList<OrderStatus> allOrderStatuses()
{
    return {OrderStatus::pending,        OrderStatus::accepted, OrderStatus::foodReady,
            OrderStatus::outForDelivery, OrderStatus::complete, OrderStatus::cancelled,
            OrderStatus::refunded};
}

QString serviceTypeLabel(ServiceType service)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a new service type. A number cast from outside the enumeration ends at the null string
    // below.
    switch (service) {
    case ServiceType::delivery:
        return QStringLiteral("Delivery");
    case ServiceType::collection:
        return QStringLiteral("Collection");
    case ServiceType::dineIn:
        return QStringLiteral("Dine-in");
    case ServiceType::takeaway:
        return QStringLiteral("Takeaway");
    }
    return QString();
}

QString orderStatusLabel(OrderStatus status)
{
    switch (status) {
    case OrderStatus::pending:
        return QStringLiteral("Pending");
    case OrderStatus::accepted:
        return QStringLiteral("Accepted");
    case OrderStatus::foodReady:
        return QStringLiteral("Food is ready");
    case OrderStatus::outForDelivery:
        return QStringLiteral("Out for delivery");
    case OrderStatus::complete:
        return QStringLiteral("Complete");
    case OrderStatus::cancelled:
        return QStringLiteral("Cancelled");
    case OrderStatus::refunded:
        return QStringLiteral("Refunded");
    }
    return QString();
}

QList<Product> Catalog::productsOf(const QString &categoryId) const
{
    // Scans the whole catalogue on each call; an unknown category id gives an empty list.
    QList<Product> result;
    for (const Product &product : products) {
        if (product.categoryId == categoryId)
            result.append(product);
    }
    return result;
}

OrderSummary OrderSummary::copyWith(OrderStatus newStatus) const
{
    // The order lines stay shared with the original, as only the status is written.
    OrderSummary copy = *this;
    copy.status = newStatus;
    return copy;
}
