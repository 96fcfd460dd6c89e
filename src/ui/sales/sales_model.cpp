/*
 * Connects the session's catalogue and the basket to the product tiles and the order commands. A
 * new catalogue becomes a fresh MenuIndex; _refreshProducts() asks it for the positions matching
 * the category or search and hands them to the ProductListModel, priced for the cart's service
 * type. Session and cart signals arrive in _onCatalogChanged() and _onCartChanged(), which rebuild
 * the tiles only when the menu or the service type differs. State is updated before the signals go
 * out, so bindings that react to them read the new values.
 */
#include "sales_model.h"

#include "common/property.h"

#include "domain/pricing.h"
#include "ui/task_runner.h"

namespace {

bool sameCatalog(const Catalog &a, const Catalog &b)
{
    // Catalogues are replaced whole, never edited in place: sharing the same data means the same menu.
    return a.products.constData() == b.products.constData() && a.products.size() == b.products.size() &&
           a.categories.constData() == b.categories.constData() && a.categories.size() == b.categories.size();
}

} // namespace

// Rows are keyed by product id and compared by _sameContent, so a product still shown after a
// change can keep its tile.
ProductListModel::ProductListModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const ProductRow &row) { return row.product().id; }, &ProductListModel::_sameContent)
{}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    const ProductRow *row = _rows.recordAt(index.row());
    if (!row || index.column() != 0)
        return {};
    const Product *product = &row->product();
    switch (role) {
    case ProductIdRole:
        return product->id;
    case Qt::DisplayRole:
    case NameRole:
        return product->name;
    case PriceTextRole:
        return productPriceText(*product, row->service);
    case HasOptionsRole:
        return product->hasOptions();
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductListModel::roleNames() const
{
    return {{ProductIdRole, "productId"},
            {NameRole, "name"},
            {PriceTextRole, "priceText"},
            {HasOptionsRole, "hasOptions"}};
}

const Product *ProductListModel::productAt(int row) const
{
    const ProductRow *record = _rows.recordAt(row);
    return record ? &record->product() : nullptr;
}

// Every row shares ownership of the menu its position belongs to. Rows of the previous menu
// therefore stay readable until the new ones replace them, even after SalesModel has dropped that
// menu.
void ProductListModel::show(const std::shared_ptr<const MenuIndex> &menu, const QList<int> &positions,
                            ServiceType service)
{
    QList<ProductRow> rows;
    rows.reserve(positions.size());
    for (int position : positions)
        rows.append(ProductRow{menu, position, service});
    _rows.set(std::move(rows));
}

bool ProductListModel::_sameContent(const ProductRow &before, const ProductRow &after)
{
    // Another menu or another service type redraws the tile: its price may differ.
    return before.menu == after.menu && before.position == after.position && before.service == after.service;
}

SalesModel::SalesModel(QObject *parent)
    : QObject(parent)
{}

void SalesModel::setSession(SessionData *session)
{
    // Busy and error changes affect only the view and its text, so they go straight to changed();
    // a catalogue change may also need new tiles.
    const auto follow = [this](SessionData *now) {
        return QList<QMetaObject::Connection>{
            connect(now, &SessionData::catalogChanged, this, &SalesModel::_onCatalogChanged),
            connect(now, &SessionData::busyChanged, this, &SalesModel::changed),
            connect(now, &SessionData::errorChanged, this, &SalesModel::changed),
        };
    };
    if (!assignFollowed(_session, session, _sessionConnections, follow))
        return;
    Q_EMIT dependenciesChanged();
    _onCatalogChanged();
}

void SalesModel::setCart(Cart *cart)
{
    if (!assignFollowed(_cart, cart, _cartConnection, &Cart::changed, this, &SalesModel::_onCartChanged))
        return;
    Q_EMIT dependenciesChanged();
    _onCartChanged();
}

void SalesModel::setCommands(AppState *commands)
{
    assignProperty(_commands, commands, this, &SalesModel::dependenciesChanged);
}

ServiceType SalesModel::_cartService() const
{
    return _cart ? _cart->service() : ServiceType::delivery;
}

void SalesModel::_onCartChanged()
{
    // Adding a line leaves tile prices alone, so the tiles are rebuilt only when the service type
    // differs from the one they were priced for.
    if (_cartService() != _shownService)
        _refreshProducts();
    Q_EMIT changed();
}

void SalesModel::_onCatalogChanged()
{
    // Stands in for the catalogue while there is no session, so clearing the session also clears
    // the menu and its tiles.
    static const Catalog none;
    const Catalog &current = _session ? _session->catalog() : none;
    // The index is swapped first, then the tiles, then the signals, because categories() and
    // currentCategoryId() read from _menu. An unchanged catalogue skips the lower-casing and keeps
    // the tiles.
    if (!sameCatalog(current, _menu->catalog())) {
        _menu = std::make_shared<MenuIndex>(current);
        _refreshProducts();
        Q_EMIT categoriesChanged();
    }
    Q_EMIT changed();
}

void SalesModel::_refreshProducts()
{
    _shownService = _cartService();
    _products.show(_menu, _menu->visible(currentCategoryId(), _query), _shownService);
}

SalesModel::View SalesModel::view() const
{
    if (!_session)
        return View::Empty;
    const Catalog &catalog = _session->catalog();
    // An error takes over the view only when there are no products to show; after a failed reload,
    // a menu that is already loaded stays usable.
    if (_session->hasError() && catalog.products.isEmpty())
        return View::Error;
    if (catalog.categories.isEmpty())
        return _session->busy() ? View::Loading : View::Empty;
    return View::Menu;
}

QString SalesModel::errorText() const
{
    return _session ? _session->errorText() : QString();
}

QVariantList SalesModel::categories() const
{
    QVariantList list;
    const QList<Category> &categories = _menu->catalog().categories;
    list.reserve(categories.size());
    for (const Category &category : categories)
        list.append(
            QVariantMap{{QStringLiteral("id"), category.id}, {QStringLiteral("name"), category.name}});
    return list;
}

QString SalesModel::currentCategoryId() const
{
    return _menu->currentCategoryId(_selectedCategoryId);
}

void SalesModel::setQuery(const QString &query)
{
    if (query == _query)
        return;
    _query = query;
    _refreshProducts();
    Q_EMIT changed();
}

int SalesModel::service() const
{
    return static_cast<int>(_cartService());
}

void SalesModel::setService(int service)
{
    // The range is checked before the cast, which relies on takeaway being the last service type.
    // Without a cart there is nowhere to store the choice.
    if (!_cart || service < 0 || service > static_cast<int>(ServiceType::takeaway))
        return;
    const auto type = static_cast<ServiceType>(service);
    // Choosing the segment already selected changes nothing.
    if (type != _cart->service())
        _cart->setService(type);
}

bool SalesModel::canOrder() const
{
    return _cart && _commands && !_cart->isEmpty() && !_placing;
}

void SalesModel::selectCategory(const QString &categoryId, bool clearQuery)
{
    // Tapping the category already selected must still end a search when clearQuery is set.
    // Otherwise the query stays, and visible() keeps ignoring the category until it is cleared.
    const bool queryChanges = clearQuery && !_query.isEmpty();
    if (categoryId == _selectedCategoryId && !queryChanges)
        return;
    _selectedCategoryId = categoryId;
    if (queryChanges)
        _query.clear();
    _refreshProducts();
    Q_EMIT changed();
}

void SalesModel::tapProduct(const QString &productId)
{
    // Ids that are not in the current menu are ignored, as is every tap without a cart.
    if (!_cart)
        return;
    for (const Product &product : _menu->catalog().products) {
        if (product.id != productId)
            continue;
        if (product.hasOptions())
            Q_EMIT detailsRequested(product.id, service());
        else
            _cart->add(ItemSelection(product));
        return;
    }
}

bool SalesModel::addSelection(const QVariant &result)
{
    // The exact type check is what makes the cast below valid; an empty QVariant fails it as well.
    if (!_cart || result.metaType() != QMetaType::fromType<ItemSelection>())
        return false;
    _cart->add(*static_cast<const ItemSelection *>(result.constData()));
    return true;
}

void SalesModel::placeUnpaid()
{
    // A second tap while the first submission runs would send the same basket again: the basket is
    // emptied only once the server has answered.
    if (!canOrder())
        return;
    // Set before the task starts, so canOrder() already refuses a second tap; changed() lets the
    // buttons follow.
    _placing = true;
    Q_EMIT changed();
    runTask(
        this, _commands->placeOrder(false, QStringLiteral("Unpaid")),
        [this](const QString &number) {
            // Both outcomes clear the flag and emit changed() before reporting the result, so
            // whoever handles the result finds placing() false again.
            _placing = false;
            Q_EMIT changed();
            if (JournalEntry::isLocalReference(number))
                Q_EMIT queued(number);
            else
                Q_EMIT placed(number);
        },
        [this](const QString &failure) {
            _placing = false;
            Q_EMIT changed();
            Q_EMIT placeFailed(failure);
        });
}

void SalesModel::retry()
{
    if (!_commands)
        return;
    // Nothing to do on success: new data reaches this model through the session signals connected
    // in setSession().
    runTask(
        this, _commands->refreshAll(), [] {},
        // A failed load shows in place as the session's error.
        [](const QString &) {});
}
