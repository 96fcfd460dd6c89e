#pragma once

// The built-in data set of demo mode: a takeaway menu that exercises every add-on rule, six
// recent orders and a floor plan of ten tables.

#include "domain/models.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class DemoData
{
public:
    // A newly built menu on every call.
    static Catalog catalog();
    // Six orders, newest first, timed back from the moment of the call.
    static QList<OrderSummary> orders();
    // The floor plan; the same constant list every time.
    static const QList<TableInfo> &tables();

    // The number the first order placed in a demo session gets: one above the demo orders.
    static constexpr int firstOrderNumber = 1043;

    // Builders of the menu.
    static QMap<QString, double> _sz(double small, double medium, double large);
    static Product _simple(const QString &id, const QString &name, const QString &categoryId, double price,
                           const QList<ProductSize> &sizes = {}, const QList<AddonGroup> &groups = {});
    static QList<ProductSize> _rx(double regular, double large);
    static Product _pizza(const QString &id, const QString &name, const QStringList &defaultToppings,
                          double small, double medium, double large);
    static AddonGroup _base();
    static AddonGroup _extras(const QStringList &defaults);
    static AddonGroup _salad(const QStringList &defaults);
    static QList<Addon> _toppings();
};
