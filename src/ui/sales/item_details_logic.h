#pragma once

// The rules of the item details screen: the editor that keeps the item being configured and asks
// the pricing engine on every tap, and the small display rules around it.

#include "domain/models.h"
#include "domain/pricing.h"

#include <QColor>
#include <QString>
#include <optional>

// From this window width on the screen shows two columns (899 is still one column).
inline constexpr double itemDetailsWideWidth = 900.0;
bool isItemDetailsWide(double windowWidth);

// The quantity controls offer 0 to 20 units.
inline constexpr int maxAddonQty = 20;
// The quantity after a tap on minus (-1) or plus (+1), kept within 0 ... 20.
int steppedAddonQty(int current, int delta);

// What a group panel says under its name: "Required · choose one · 1 free · max 2 changes".
// "up to N" and "max N changes" are written as they are; the other parts are translated.
QString addonGroupSubtitle(const AddonGroup &group);

// The colour of an add-on's pill: the brand's primary colour for plain add-ons, red for meat, green
// for vegetables, blue for seafood.
QColor addonKindColor(AddonKind kind, const QColor &primary);

// "+£1.20" for one unit in the chosen size; empty when the add-on costs nothing.
QString addonPriceText(const Addon &addon, const std::optional<QString> &sizeId);

// The refusal shown when "Add to Basket" finds a required group empty: the group's name as it is,
// then the translated "is required, please select".
QString missingGroupMessage(const QString &groupName);

// The item being configured: the selection, the service it is priced for, and which required group
// is outlined after a refused "Add to Basket". Every rule is the pricing engine's; the editor only
// adds the screen's own: which taps clear the outline and the bounds of the quantity controls.
class ItemEditor
{
public:
    ItemEditor(Product product, ServiceType service);

    const ItemSelection &selection() const { return _sel; }
    const Product &product() const { return _sel.product; }
    ServiceType service() const { return _service; }
    void setService(ServiceType service) { _service = service; }

    // One unit as configured now.
    double price() const;
    // Empty when no group is outlined.
    const QString &missingGroupId() const { return _missingGroupId; }

    // Chooses a size of the product; an unknown id changes nothing (returns false). The outline stays.
    bool selectSize(const QString &sizeId);
    // A tap on an add-on pill: clears the outline and switches the add-on under its group's rules.
    // Returns the engine's refusal, exactly as it built it; the selection is then unchanged.
    std::optional<QString> tapAddon(int group, int addon);
    // A tap on minus or plus of an add-on in a group that allows quantities; 0 switches it off.
    // Other groups, and positions that do not exist, are ignored. The outline stays.
    void stepQty(int group, int addon, int delta);

    // "Add to Basket": either the finished selection (with the note trimmed) or, when a required
    // group is empty, that group outlined and the message to show.
    struct Outcome
    {
        std::optional<ItemSelection> selection;
        QString refusal;
    };
    Outcome finish(const QString &note);

    const AddonGroup *groupAt(int group) const;
    const Addon *addonAt(int group, int addon) const;

private:
    PricingEngine _engine;
    ItemSelection _sel;
    ServiceType _service;
    QString _missingGroupId;
};
