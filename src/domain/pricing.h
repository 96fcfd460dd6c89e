#pragma once

// Pricing of a configured item and the rules of its add-on groups.

#include "domain/models.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// add-on id -> quantity (always above 0; an absent add-on has quantity 0)
using AddonQuantities = QHash<QString, int>;

// A product as the operator is configuring it. Mutable: the item editor changes it tap by tap,
// then it moves into its basket line.
struct ItemSelection
{
    Product product;
    std::optional<QString> sizeId;              // starts at the first size; none without sizes
    QHash<QString, AddonQuantities> quantities; // group id -> its add-ons' quantities
    QString note;

    explicit ItemSelection(Product p);

    int qtyOf(const AddonGroup &group, const Addon &addon) const { return qtyOf(group.id, addon.id); }
    int qtyOf(const QString &groupId, const QString &addonId) const;
    bool isOn(const AddonGroup &group, const Addon &addon) const { return qtyOf(group, addon) > 0; }
    bool isOn(const QString &groupId, const QString &addonId) const { return qtyOf(groupId, addonId) > 0; }
    // How many of the group's add-ons are on/off differently from the group's defaults.
    int changesIn(const AddonGroup &group) const;

    // Every group of the product mapped to its defaults, each at quantity 1.
    static QHash<QString, AddonQuantities> _defaults(const Product &product);
};

struct PricedItem
{
    double unitPrice = 0; // one unit, rounded to pennies
    QStringList added;    // "Mushrooms", "2x Mushrooms", "1x extra Extra Cheese"
    QStringList removed;  // names of default add-ons switched off
};

// The answer to a tap on an add-on: no error when it was accepted.
struct SelectionResult
{
    std::optional<QString> error;

    bool ok() const { return !error.has_value(); }

    static const SelectionResult accepted;
};

inline const SelectionResult SelectionResult::accepted{};

// Stateless; one constant instance serves everybody.
class PricingEngine
{
public:
    PricedItem price(const ItemSelection &selection, ServiceType service) const;

    // Switches an add-on on or off under its group's rules. A refused tap leaves the selection
    // exactly as it was and says why.
    SelectionResult toggle(ItemSelection &selection, const AddonGroup &group, const Addon &addon) const;

    // Sets a quantity directly (0 or less removes the add-on). No group rule is checked.
    void setQty(ItemSelection &selection, const AddonGroup &group, const Addon &addon, int qty) const;

    // The first required group with nothing on, or none.
    std::optional<AddonGroup> missingRequired(const ItemSelection &selection) const;

    // Money rounding: to pennies, halves away from zero, on the double value as it is (so a
    // value stored just below a half rounds down).
    static double _round(double amount);
};
