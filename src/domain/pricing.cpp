/*
 * Works out what a configured product costs and applies the rules of its add-on groups. An
 * ItemSelection starts from the first size and the default add-ons; toggle and setQty then edit
 * its quantities, which price and missingRequired read. An absent entry counts as zero, so
 * switching an add-on off removes its entry. The engine holds no state: what changes lives in the
 * selection passed in.
 */
#include "domain/pricing.h"

#include <algorithm>
#include <cmath>

double Product::basePrice(ServiceType service, const std::optional<QString> &sizeId) const
{
    // With sizes, the service type has no say. An unset or unknown size id falls back to the first
    // size, the one a new selection starts with.
    if (!sizes.isEmpty()) {
        if (sizeId) {
            for (const ProductSize &size : sizes) {
                if (size.id == *sizeId)
                    return size.price;
            }
        }
        return sizes.first().price;
    }
    // Service prices exist only for products with a single price.
    return servicePrices.value(service, price);
}

double Addon::priceFor(const std::optional<QString> &sizeId) const
{
    if (!sizeId)
        return price;
    // A size without its own entry costs the plain price: with price 1.00 and a single entry of
    // 1.50 for L, L costs 1.50 and S costs 1.00.
    return pricesBySize.value(*sizeId, price);
}

// The member product is declared before quantities, so it is already filled when _defaults reads
// it; p has been moved from by then.
ItemSelection::ItemSelection(Product p)
    : product(std::move(p))
    , quantities(_defaults(product))
{
    if (!product.sizes.isEmpty())
        sizeId = product.sizes.first().id;
}

QHash<QString, AddonQuantities> ItemSelection::_defaults(const Product &product)
{
    QHash<QString, AddonQuantities> result;
    for (const AddonGroup &group : product.groups) {
        AddonQuantities on;
        for (const QString &id : group.defaults)
            on.insert(id, 1);
        result.insert(group.id, on);
    }
    return result;
}

int ItemSelection::qtyOf(const QString &groupId, const QString &addonId) const
{
    const auto group = quantities.constFind(groupId);
    if (group == quantities.cend())
        return 0;
    return group->value(addonId, 0);
}

int ItemSelection::changesIn(const AddonGroup &group) const
{
    int changes = 0;
    for (const Addon &addon : group.addons) {
        // Compares on and off only, so a default raised to quantity 3 is no change, while swapping
        // a default for another add-on counts as two.
        if (isOn(group, addon) != group.isDefault(addon.id))
            ++changes;
    }
    return changes;
}

PricedItem PricingEngine::price(const ItemSelection &selection, ServiceType service) const
{
    PricedItem result;
    double amount = selection.product.basePrice(service, selection.sizeId);

    for (const AddonGroup &group : selection.product.groups) {
        // Free units belong to their group and are handed out in add-on order, whatever the
        // add-ons cost.
        int freeUnits = group.freeCount;
        for (const Addon &addon : group.addons) {
            const int q = selection.qtyOf(group, addon);
            // For a default that is off, q - 1 is -1 and the clamp makes it 0, so removing a
            // default takes nothing off the price.
            const bool isDefault = group.isDefault(addon.id);
            // The first unit of a default add-on is part of the product price.
            int chargeable = isDefault ? std::clamp(q - 1, 0, 999) : q;
            // With freeCount 2 and two non-default add-ons at quantities 1 and 3, the first uses
            // one free unit, the second uses the other and pays for two.
            if (chargeable > 0 && freeUnits > 0) {
                const int taken = std::min(chargeable, freeUnits);
                chargeable -= taken;
                freeUnits -= taken;
            }

            // The texts follow the quantities, not the charges, so free units are listed too. A
            // default left at quantity 1 appears in neither list.
            if (isDefault && q == 0)
                result.removed.append(addon.name);
            else if (!isDefault && q == 1)
                result.added.append(addon.name);
            else if (!isDefault && q >= 2)
                result.added.append(QString::number(q) + QStringLiteral("x ") + addon.name);
            else if (isDefault && q >= 2)
                result.added.append(QString::number(q - 1) + QStringLiteral("x extra ") + addon.name);

            if (chargeable > 0)
                amount += chargeable * addon.priceFor(selection.sizeId);
        }
    }

    result.unitPrice = _round(amount);
    return result;
}

SelectionResult PricingEngine::toggle(ItemSelection &selection, const AddonGroup &group,
                                      const Addon &addon) const
{
    AddonQuantities &on = selection.quantities[group.id];
    const bool wasOn = on.value(addon.id, 0) > 0;
    // Taken before any edit, so that a tap over the change limit can be undone.
    const AddonQuantities before = on;

    switch (group.mode) {
    case AddonMode::single:
        // Tapping the chosen add-on of a required group keeps it chosen.
        if (wasOn && !group.required) {
            on.remove(addon.id);
        } else {
            on.clear();
            on.insert(addon.id, 1);
        }
        break;
    case AddonMode::multiple:
    case AddonMode::custom:
        if (wasOn) {
            on.remove(addon.id);
            break;
        }
        // Checked before anything is inserted, so this refusal has nothing to undo.
        if (group.mode == AddonMode::custom && group.maxSelect) {
            const auto selected = std::count_if(on.cbegin(), on.cend(), [](int qty) { return qty > 0; });
            if (selected >= *group.maxSelect) {
                return {group.name + QStringLiteral(": you can select up to ") +
                        QString::number(*group.maxSelect)};
            }
        }
        on.insert(addon.id, 1);
        break;
    }

    // The limit is judged on the edited selection. With maxChanges 1 in a single group, moving
    // from the default to another add-on makes two changes and is refused.
    if (!group.maxChanges || selection.changesIn(group) <= *group.maxChanges)
        return SelectionResult::accepted;

    selection.quantities.insert(group.id, before);
    return {group.name + QStringLiteral(": max ") + QString::number(*group.maxChanges) +
            QStringLiteral(" changes to the default selection")};
}

void PricingEngine::setQty(ItemSelection &selection, const AddonGroup &group, const Addon &addon,
                           int qty) const
{
    AddonQuantities &on = selection.quantities[group.id];
    // Removing instead of storing 0 keeps the rule that stored quantities are above zero.
    if (qty > 0)
        on.insert(addon.id, qty);
    else
        on.remove(addon.id);
}

std::optional<AddonGroup> PricingEngine::missingRequired(const ItemSelection &selection) const
{
    for (const AddonGroup &group : selection.product.groups) {
        if (!group.required)
            continue;
        // Only add-ons listed in the group count, so a required group with an empty list is
        // reported as missing.
        const bool anyOn = std::any_of(group.addons.cbegin(), group.addons.cend(),
                                       [&](const Addon &addon) { return selection.isOn(group, addon); });
        if (!anyOn)
            return group;
    }
    return std::nullopt;
}

double PricingEngine::_round(double amount)
{
    // std::round takes halves away from zero. The product with 100 is taken as the double it is,
    // so 1.005 (stored as 1.00499999...) gives 1.00. Adding 0.0 turns a negative zero into zero,
    // so a tiny negative remainder never shows as "-0.00".
    return std::round(amount * 100.0) / 100.0 + 0.0;
}
