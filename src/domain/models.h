#pragma once

// The value records of the menu, the orders and the floor plan, with the enumerations they use.
//
// Records are plain values: they are filled once by whoever builds them (a data source) and then
// passed around by const reference. They define no equality of their own; compare them by `id`.
// QList and QString share their data on copy, so handing records around stays cheap.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// The enumerations live in one Q_NAMESPACE so that QML can see them; the using-declarations below
// let C++ write ServiceType::delivery without the namespace.
namespace Domain {
Q_NAMESPACE

// The index order is relied on: it is the display order of service bars and filters, and the
// back office's numeric codes follow it.
enum class ServiceType
{
    delivery = 0,
    collection = 1,
    dineIn = 2,
    takeaway = 3
};
Q_ENUM_NS(ServiceType)

enum class OrderStatus
{
    pending = 0,
    accepted = 1,
    foodReady = 2,
    outForDelivery = 3,
    complete = 4,
    cancelled = 5,
    refunded = 6
};
Q_ENUM_NS(OrderStatus)

// Only the colour of an add-on's button depends on its kind.
enum class AddonKind
{
    none = 0,
    meat = 1,
    vegetable = 2,
    seafood = 3
};
Q_ENUM_NS(AddonKind)

// single: a radio choice; multiple: any number on, each with a quantity; custom: any number on,
// one unit each, bounded by maxSelect.
enum class AddonMode
{
    single,
    multiple,
    custom
};
Q_ENUM_NS(AddonMode)

// `long` is a C++ keyword, hence the trailing underscore; valueName() gives "long".
enum class TableShape
{
    round = 0,
    square = 1,
    long_ = 2,
    stool = 3
};
Q_ENUM_NS(TableShape)

enum class TableState
{
    free = 0,
    busy = 1,
    reserved = 2
};
Q_ENUM_NS(TableState)

} // namespace Domain

using Domain::AddonKind;
using Domain::AddonMode;
using Domain::OrderStatus;
using Domain::ServiceType;
using Domain::TableShape;
using Domain::TableState;

// Every service type in display order: Delivery, Collection, Dine-in, Takeaway.
QList<ServiceType> allServiceTypes();
// Every order status in index order.
QList<OrderStatus> allOrderStatuses();

// English display labels ("Dine-in", "Food is ready", ...). Screens translate them where they
// choose to; tickets and server messages use them as they are.
QString serviceTypeLabel(ServiceType service);
QString orderStatusLabel(OrderStatus status);

// The declared name of an enumeration value ("foodReady", "dineIn", "long").
template<typename E> QString valueName(E value)
{
    QString name = QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
    if (name.endsWith(QLatin1Char('_'))) // names that are C++ keywords carry a trailing underscore
        name.chop(1);
    return name;
}

// The printed form of an enumeration value: type name, a point, value name ("OrderStatus.foodReady").
template<typename E> QString enumText(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().enumName()) + QLatin1Char('.') + valueName(value);
}

struct Category
{
    QString id;
    QString name;
    int order = 0;
};

struct ProductSize
{
    QString id;
    QString name;
    double price = 0; // the full price in this size, not a surcharge
};

struct Addon
{
    QString id;
    QString name;
    double price = 0;
    QMap<QString, double> pricesBySize; // size id -> unit price in that size
    AddonKind kind = AddonKind::none;

    // The unit price in the given size (see pricing.cpp).
    double priceFor(const std::optional<QString> &sizeId) const;
};

struct AddonGroup
{
    QString id;
    QString name;
    AddonMode mode = AddonMode::custom;
    QList<Addon> addons; // display order; free units are handed out in this order
    bool required = false;
    QStringList defaults; // ids of the add-ons on at first; a set kept in insertion order
    std::optional<int> maxSelect;
    int freeCount = 0;
    std::optional<int> maxChanges;

    bool isDefault(const QString &addonId) const { return defaults.contains(addonId); }
};

struct Product
{
    QString id;
    QString name;
    QString categoryId;
    double price = 0;
    QMap<ServiceType, double> servicePrices; // used only by products without sizes
    QList<ProductSize> sizes;
    QList<AddonGroup> groups;

    // More than one size, or at least one add-on group. A product without options goes straight
    // into the basket when tapped.
    bool hasOptions() const { return sizes.size() > 1 || !groups.isEmpty(); }

    // The price before add-ons for a service type and a chosen size (see pricing.cpp).
    double basePrice(ServiceType service, const std::optional<QString> &sizeId) const;
};

struct Catalog
{
    QList<Category> categories;
    QList<Product> products;

    bool isEmpty() const { return categories.isEmpty() && products.isEmpty(); }
    // The products of one category, in catalogue order.
    QList<Product> productsOf(const QString &categoryId) const;
};

struct OrderLineSummary
{
    double qty = 0;
    QString name;
    QString size;    // empty when the product has no size choice
    QString changes; // the line's modifier text, "-Classic Crust +2x Mushrooms"
    double total = 0;
};

struct OrderSummary
{
    QString id;
    QString number;
    QString source;
    ServiceType service = ServiceType::delivery;
    QString customerName;
    QString phone;
    double total = 0;
    OrderStatus status = OrderStatus::pending;
    QString paymentMethod;
    QDateTime time; // local time of placing
    QString address;
    QString note;
    QList<OrderLineSummary> lines;

    // The same order in another status; this record stays as it is.
    OrderSummary copyWith(OrderStatus newStatus) const;
};
// Only Qt's own implicitly shared types inside: a list of thousands of orders moves its records as
// bytes when the orders screen inserts or removes rows, instead of assigning them one by one.
Q_DECLARE_TYPEINFO(OrderLineSummary, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(OrderSummary, Q_RELOCATABLE_TYPE);

struct TableInfo
{
    QString id;
    QString name; // what the basket keeps as its table
    int seats = 0;
    TableState state = TableState::free;
    double x = 0; // position as fractions of the floor plan's width and height
    double y = 0;
    TableShape shape = TableShape::square;
    QString floor = QStringLiteral("Ground Floor");
    double openTotal = 0;
};
