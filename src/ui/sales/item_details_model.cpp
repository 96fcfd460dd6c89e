/*
 * Presents one product for configuration and passes the operator's taps to an ItemEditor. _load()
 * builds the editor, the size rows and one add-on list per group as soon as both the session and
 * the product id are there. After each edit _touch() recomputes the rows of these lists from the
 * editor and announces the change. Groups, add-on lists and the editor's groups share the same
 * order, so one index serves all three. Without an editor the getters return empty values and the
 * actions do nothing.
 */
#include "item_details_model.h"

#include "common/property.h"

#include "state/session_data.h"
#include "ui/formats.h"

#include <QVariantMap>

// The first function tells which row is which by its id, the second whether a row's content
// differs from before.
AddonListModel::AddonListModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const AddonRow &row) { return row.id; },
            [](const AddonRow &before, const AddonRow &after) { return before == after; })
{}

QVariant AddonListModel::data(const QModelIndex &index, int role) const
{
    const AddonRow *row = _rows.recordAt(index.row());
    // The list is flat, so an index below another row has no data, and neither has a row out of
    // range.
    if (!row || index.parent().isValid())
        return {};
    switch (role) {
    case AddonIdRole:
        return row->id;
    case NameRole:
    case Qt::DisplayRole:
        return row->name;
    case ColorRole:
        return row->color;
    case OnRole:
        return row->on;
    case QtyRole:
        return row->qty;
    case PriceTextRole:
        return row->priceText;
    default:
        return {};
    }
}

QHash<int, QByteArray> AddonListModel::roleNames() const
{
    // Named apart from the pill's own properties, so a delegate can require them as they are.
    return {{AddonIdRole, "addonId"}, {NameRole, "addonName"}, {ColorRole, "addonColor"},
            {OnRole, "addonOn"},      {QtyRole, "addonQty"},   {PriceTextRole, "addonPrice"}};
}

ItemDetailsModel::ItemDetailsModel(QObject *parent)
    : QObject(parent)
{}

ItemDetailsModel::~ItemDetailsModel() = default;

void ItemDetailsModel::setSession(SessionData *session)
{
    if (!assignProperty(_session, session, this, &ItemDetailsModel::dependenciesChanged))
        return;
    _load();
}

void ItemDetailsModel::setPrimaryColor(const QColor &color)
{
    if (!assignProperty(_primaryColor, color, this, &ItemDetailsModel::dependenciesChanged))
        return;
    _load();
}

void ItemDetailsModel::setProductId(const QString &productId)
{
    // Loading starts the configuration over, so setting the same id again must not reach _load().
    if (_productId == productId)
        return;
    _productId = productId;
    _load();
}

void ItemDetailsModel::setService(int service)
{
    const auto value = static_cast<ServiceType>(service);
    // Numbers that match no service type are ignored. The value is kept even without an editor,
    // and _load() hands it to the next one.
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
    // The group rows carry pointers to the add-on lists, so they are emptied before those lists
    // are deleted.
    _sizes.clear();
    _groups.clear();
    qDeleteAll(_addonLists);
    _addonLists.clear();
    // The session and the id may be set in either order; the load that finds both builds the
    // editor. An id the catalogue does not have leaves the screen empty.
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
        for (const ProductSize &size : product.sizes)
            _sizes.append(QVariantMap{{QStringLiteral("id"), size.id}, {QStringLiteral("name"), size.name}});
        for (const AddonGroup &group : product.groups) {
            // Owned by this object as its parent, and also listed in _addonLists so the next load
            // can delete it early. One list is added for every group, even one without add-ons,
            // which keeps the positions aligned.
            auto *addons = new AddonListModel(this);
            _addonLists.append(addons);
            _groups.append(QVariantMap{{QStringLiteral("id"), group.id},
                                       {QStringLiteral("name"), group.name},
                                       {QStringLiteral("multiple"), group.mode == AddonMode::multiple},
                                       {QStringLiteral("addons"), QVariant::fromValue(addons)}});
        }
    }
    // Announced while the new lists are still empty; _touch() fills them right after, using the
    // positions set up above.
    Q_EMIT productChanged();
    _touch();
}

// Must run after anything that changes the selection, the service or the outline, because the rows
// are copies and do not follow the editor by themselves. All groups are rebuilt, since a new size
// can change prices in each of them.
void ItemDetailsModel::_touch()
{
    // The lists compare each row with what they show and report only the pills that changed.
    for (qsizetype groupIndex = 0; groupIndex < _addonLists.size(); ++groupIndex) {
        const int g = static_cast<int>(groupIndex);
        const AddonGroup *group = _editor ? _editor->groupAt(g) : nullptr;
        QList<AddonRow> rows;
        if (group) {
            rows.reserve(group->addons.size());
            for (qsizetype addonIndex = 0; addonIndex < group->addons.size(); ++addonIndex) {
                const Addon &addon = group->addons.at(addonIndex);
                AddonRow row{addon.id, addon.name, addonKindColor(addon.kind, _primaryColor)};
                row.on = _editor->selection().isOn(*group, addon);
                // Only groups that allow quantities report one; elsewhere the row says 0 even when
                // the add-on is on, and the on flag alone tells the state.
                row.qty = group->mode == AddonMode::multiple ? _editor->selection().qtyOf(*group, addon) : 0;
                row.priceText = addonPriceText(addon, _editor->selection().sizeId);
                rows.append(std::move(row));
            }
        }
        _addonLists.at(groupIndex)->setRows(std::move(rows));
    }
    Q_EMIT changed();
}

QString ItemDetailsModel::productName() const
{
    return _editor ? _editor->product().name : QString();
}

bool ItemDetailsModel::hasSizeChoice() const
{
    // A single size leaves nothing to choose, so it counts the same as none.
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
    // An empty text stands for both no product and no size chosen yet.
    return _editor ? _editor->selection().sizeId.value_or(QString()) : QString();
}

QString ItemDetailsModel::missingGroupId() const
{
    return _editor ? _editor->missingGroupId() : QString();
}

const AddonRow *ItemDetailsModel::addon(int group, int addon) const
{
    // The row belongs to its add-on list, which the next _load() deletes, so the pointer should
    // not be kept.
    return group >= 0 && group < _addonLists.size() ? _addonLists.at(group)->rowAt(addon) : nullptr;
}

QString ItemDetailsModel::subtitle(int group, int) const
{
    const AddonGroup *g = _editor ? _editor->groupAt(group) : nullptr;
    return g ? addonGroupSubtitle(*g) : QString();
}

void ItemDetailsModel::selectSize(const QString &sizeId)
{
    // An id the editor rejects changes nothing, so no refresh is sent.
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
    // Sent after the refresh, so a listener that reads the model already sees the outline gone.
    if (refusal)
        Q_EMIT refused(*refusal);
}

void ItemDetailsModel::step(int group, int addon, int delta)
{
    if (!_editor)
        return;
    _editor->stepQty(group, addon, delta);
    // Refreshed even when the editor ignored the step; the rows then compare equal and only
    // changed() goes out.
    _touch();
}

void ItemDetailsModel::add(const QString &note)
{
    if (!_editor)
        return;
    ItemEditor::Outcome outcome = _editor->finish(note);
    if (!outcome.selection) {
        // The refusal has just set the outlined group in the editor, and this refresh is what
        // makes the screen read it before the message appears.
        _touch();
        Q_EMIT refused(outcome.refusal);
        return;
    }
    // Moves the selection out of the outcome, which is a copy, so the editor still holds the
    // configured item afterwards.
    Q_EMIT accepted(QVariant::fromValue(std::move(*outcome.selection)));
}
