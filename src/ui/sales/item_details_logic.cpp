/*
 * Keeps one product's configuration while it is being edited and words the small texts shown
 * around it. ItemEditor owns a copy of the product inside its selection, and the screen addresses
 * groups and add-ons by their position in that copy. Taps and steps look up the position first,
 * then let the pricing engine change the selection. finish() asks the engine for an empty required
 * group and gives back either the selection or a refusal.
 */
#include "item_details_logic.h"

#include "l10n/strings.h"
#include "ui/formats.h"

#include <QStringList>
#include <algorithm>

bool isItemDetailsWide(double windowWidth)
{
    return windowWidth >= itemDetailsWideWidth;
}

// A step from 20 by +1 gives 21 and is cut to 20; from 0 by -1 it gives -1 and becomes 0.
int steppedAddonQty(int current, int delta)
{
    // Computed in 64 bits: a quantity set from elsewhere may sit anywhere in the int range.
    return static_cast<int>(std::clamp<qint64>(qint64(current) + delta, 0, maxAddonQty));
}

// Each rule that applies adds one part, in a fixed order; a group without any gets an empty text
// and no stray separator. An optional custom group with a limit of 3 and nothing free reads "up to
// 3".
QString addonGroupSubtitle(const AddonGroup &group)
{
    QStringList parts;
    if (group.required)
        parts.append(Strings::t(QStringLiteral("Required")));
    if (group.mode == AddonMode::single)
        parts.append(Strings::t(QStringLiteral("choose one")));
    if (group.mode == AddonMode::custom && group.maxSelect)
        parts.append(QStringLiteral("up to ") + QString::number(*group.maxSelect));
    if (group.mode == AddonMode::multiple)
        parts.append(Strings::t(QStringLiteral("qty allowed")));
    if (group.freeCount > 0)
        parts.append(QString::number(group.freeCount) + QLatin1Char(' ') +
                     Strings::t(QStringLiteral("free")));
    if (group.maxChanges)
        parts.append(QStringLiteral("max ") + QString::number(*group.maxChanges) +
                     QStringLiteral(" changes"));
    return parts.join(QStringLiteral(" · "));
}

QColor addonKindColor(AddonKind kind, const QColor &primary)
{
    switch (kind) {
    case AddonKind::meat:
        return QColor::fromRgba(0xFFE53935);
    case AddonKind::vegetable:
        return QColor::fromRgba(0xFF2E9D48);
    case AddonKind::seafood:
        return QColor::fromRgba(0xFF3B6FE0);
    case AddonKind::none:
        break;
    }
    return primary;
}

QString addonPriceText(const Addon &addon, const std::optional<QString> &sizeId)
{
    // The price is looked up for the chosen size, so the text has to be built again after a size
    // change.
    const double unit = addon.priceFor(sizeId);
    return unit > 0 ? QLatin1Char('+') + money(unit) : QString();
}

QString missingGroupMessage(const QString &groupName)
{
    return groupName + QLatin1Char(' ') + Strings::t(QStringLiteral("is required, please select"));
}

ItemEditor::ItemEditor(Product product, ServiceType service)
    : _sel(std::move(product))
    , _service(service)
{}

double ItemEditor::price() const
{
    return _engine.price(_sel, _service).unitPrice;
}

// The pointer leads into the editor's own product copy and must not outlive the editor. A position
// outside the list gives null, which callers have to test.
const AddonGroup *ItemEditor::groupAt(int group) const
{
    const QList<AddonGroup> &groups = _sel.product.groups;
    return group >= 0 && group < groups.size() ? &groups.at(group) : nullptr;
}

const Addon *ItemEditor::addonAt(int group, int addon) const
{
    const AddonGroup *g = groupAt(group);
    if (!g || addon < 0 || addon >= g->addons.size())
        return nullptr;
    return &g->addons.at(addon);
}

bool ItemEditor::selectSize(const QString &sizeId)
{
    const auto &sizes = _sel.product.sizes;
    // Checked against the product's own sizes, so the selection never takes an id from this call
    // that the product does not offer.
    const bool known = std::any_of(sizes.cbegin(), sizes.cend(),
                                   [&sizeId](const ProductSize &size) { return size.id == sizeId; });
    if (known)
        _sel.sizeId = sizeId;
    return known;
}

std::optional<QString> ItemEditor::tapAddon(int group, int addon)
{
    const Addon *a = addonAt(group, addon);
    if (!a)
        return std::nullopt;
    // Cleared only after the position proved valid: a tap on a missing add-on leaves the outline
    // as it was, while a tap the engine refuses still removes it.
    _missingGroupId.clear();
    // The engine changes only the quantities, never the product these references point into.
    return _engine.toggle(_sel, *groupAt(group), *a).error;
}

void ItemEditor::stepQty(int group, int addon, int delta)
{
    const AddonGroup *g = groupAt(group);
    const Addon *a = addonAt(group, addon);
    if (!g || !a || g->mode != AddonMode::multiple)
        return;
    // The engine receives the final quantity, not the step, so the bounds are applied before it
    // sees the number.
    _engine.setQty(_sel, *g, *a, steppedAddonQty(_sel.qtyOf(*g, *a), delta));
}

ItemEditor::Outcome ItemEditor::finish(const QString &note)
{
    // Checked before the note is stored, so a refusal changes only the outline and the item can be
    // edited further. The group stays outlined until the next valid tap on an add-on.
    if (const std::optional<AddonGroup> missing = _engine.missingRequired(_sel)) {
        _missingGroupId = missing->id;
        return {std::nullopt, missingGroupMessage(missing->name)};
    }
    _sel.note = note.trimmed();
    // Hands out a copy; the editor keeps its own selection.
    return {_sel, QString()};
}
