#include "item_details_model.h"

#include "state/session_data.h"
#include "ui/formats.h"

#include <QVariantMap>

ItemDetailsModel::ItemDetailsModel(QObject *parent)
    : QObject(parent)
{}

ItemDetailsModel::~ItemDetailsModel() = default;

void ItemDetailsModel::setSession(SessionData *session)
{
    if (_session == session)
        return;
    _session = session;
    Q_EMIT dependenciesChanged();
    _load();
}

void ItemDetailsModel::setPrimaryColor(const QColor &color)
{
    if (_primaryColor == color)
        return;
    _primaryColor = color;
    Q_EMIT dependenciesChanged();
    _load();
}

void ItemDetailsModel::setProductId(const QString &productId)
{
    if (_productId == productId)
        return;
    _productId = productId;
    _load();
}

void ItemDetailsModel::setService(int service)
{
    const auto value = static_cast<ServiceType>(service);
    if (!allServiceTypes().contains(value) || value == _service)
        return;
    _service = value;
    if (_editor)
        _editor->setService(value);
    _touch();
}

void ItemDetailsModel::_load()
{
    // The product is copied once: a catalogue reload while the screen is open does not change the
    // item being configured.
    _editor.reset();
    _sizes.clear();
    _groups.clear();
    if (_session && !_productId.isEmpty()) {
        for (const Product &product : _session->catalog().products) {
            if (product.id == _productId) {
                _editor = std::make_unique<ItemEditor>(product, _service);
                break;
            }
        }
    }
    if (_editor) {
        const Product &product = _editor->product();
        const QColor primary = _primaryColor;
        for (const ProductSize &size : product.sizes)
            _sizes.append(QVariantMap{{QStringLiteral("id"), size.id}, {QStringLiteral("name"), size.name}});
        for (const AddonGroup &group : product.groups) {
            QVariantList addons;
            for (const Addon &addon : group.addons) {
                addons.append(QVariantMap{{QStringLiteral("id"), addon.id},
                                          {QStringLiteral("name"), addon.name},
                                          {QStringLiteral("color"), addonKindColor(addon.kind, primary)}});
            }
            _groups.append(QVariantMap{{QStringLiteral("id"), group.id},
                                       {QStringLiteral("name"), group.name},
                                       {QStringLiteral("multiple"), group.mode == AddonMode::multiple},
                                       {QStringLiteral("addons"), addons}});
        }
    }
    Q_EMIT productChanged();
    _touch();
}

void ItemDetailsModel::_touch()
{
    ++_revision;
    Q_EMIT changed();
}

QString ItemDetailsModel::productName() const
{
    return _editor ? _editor->product().name : QString();
}

bool ItemDetailsModel::hasSizeChoice() const
{
    return _editor && _editor->product().sizes.size() > 1;
}

double ItemDetailsModel::price() const
{
    return _editor ? _editor->price() : 0.0;
}

QString ItemDetailsModel::priceText() const
{
    return money(price());
}

QString ItemDetailsModel::selectedSizeId() const
{
    return _editor ? _editor->selection().sizeId.value_or(QString()) : QString();
}

QString ItemDetailsModel::missingGroupId() const
{
    return _editor ? _editor->missingGroupId() : QString();
}

bool ItemDetailsModel::isOn(int group, int addon, int) const
{
    if (!_editor)
        return false;
    const AddonGroup *g = _editor->groupAt(group);
    const Addon *a = _editor->addonAt(group, addon);
    return g && a && _editor->selection().isOn(*g, *a);
}

int ItemDetailsModel::shownQty(int group, int addon, int) const
{
    if (!_editor)
        return 0;
    const AddonGroup *g = _editor->groupAt(group);
    const Addon *a = _editor->addonAt(group, addon);
    if (!g || !a || g->mode != AddonMode::multiple)
        return 0;
    return _editor->selection().qtyOf(*g, *a);
}

QString ItemDetailsModel::addonPrice(int group, int addon, int) const
{
    const Addon *a = _editor ? _editor->addonAt(group, addon) : nullptr;
    return a ? addonPriceText(*a, _editor->selection().sizeId) : QString();
}

QString ItemDetailsModel::subtitle(int group, int) const
{
    const AddonGroup *g = _editor ? _editor->groupAt(group) : nullptr;
    return g ? addonGroupSubtitle(*g) : QString();
}

void ItemDetailsModel::selectSize(const QString &sizeId)
{
    if (_editor && _editor->selectSize(sizeId))
        _touch();
}

void ItemDetailsModel::tap(int group, int addon)
{
    if (!_editor)
        return;
    const std::optional<QString> refusal = _editor->tapAddon(group, addon);
    // Redrawn whatever the answer: a refused tap still removes the outline.
    _touch();
    if (refusal)
        Q_EMIT refused(*refusal);
}

void ItemDetailsModel::step(int group, int addon, int delta)
{
    if (!_editor)
        return;
    _editor->stepQty(group, addon, delta);
    _touch();
}

void ItemDetailsModel::add(const QString &note)
{
    if (!_editor)
        return;
    ItemEditor::Outcome outcome = _editor->finish(note);
    if (!outcome.selection) {
        _touch();
        Q_EMIT refused(outcome.refusal);
        return;
    }
    Q_EMIT accepted(QVariant::fromValue(std::move(*outcome.selection)));
}
