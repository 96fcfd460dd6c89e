#include "sales_model.h"

#include "domain/pricing.h"

#include <functional>

namespace {

QCoro::Task<void> runPlaceUnpaid(QPointer<AppState> state,
                                 std::function<void(QString, std::optional<QString>)> finish)
{
    QString number;
    std::optional<QString> failure;
    try {
        if (!state)
            throw std::logic_error("No session is open");
        number = co_await state->placeOrder(false, QStringLiteral("Unpaid"));
    } catch (const std::exception &error) {
        // The exceptions of the data sources carry their text form in what().
        failure = QString::fromUtf8(error.what());
    }
    finish(number, failure);
}

QCoro::Task<void> runRefresh(QPointer<AppState> state)
{
    if (state)
        co_await state->refreshAll();
}

bool sameCatalog(const Catalog &a, const Catalog &b)
{
    // Catalogues are replaced whole, never edited in place: sharing the same data means the same menu.
    return a.products.constData() == b.products.constData() && a.products.size() == b.products.size() &&
           a.categories.constData() == b.categories.constData() && a.categories.size() == b.categories.size();
}

} // namespace

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    const Product *product = productAt(index.row());
    if (!product || index.column() != 0)
        return {};
    switch (role) {
    case ProductIdRole:
        return product->id;
    case Qt::DisplayRole:
    case NameRole:
        return product->name;
    case PriceTextRole:
        return productPriceText(*product, _service);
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
    if (!_menu || row < 0 || row >= _rows.size())
        return nullptr;
    return &_menu->catalog().products.at(_rows.at(row));
}

void ProductListModel::show(std::shared_ptr<const MenuIndex> menu, QList<int> rows, ServiceType service)
{
    if (menu == _menu && rows == _rows && service == _service)
        return;
    bool sameProducts = _menu && rows.size() == _rows.size();
    for (qsizetype i = 0; sameProducts && i < rows.size(); ++i) {
        sameProducts =
            menu->catalog().products.at(rows.at(i)).id == _menu->catalog().products.at(_rows.at(i)).id;
    }
    if (sameProducts) {
        _menu = std::move(menu);
        _rows = std::move(rows);
        _service = service;
        if (!_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(count() - 1));
        return;
    }
    const int before = count();
    beginResetModel();
    _menu = std::move(menu);
    _rows = std::move(rows);
    _service = service;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

SalesModel::SalesModel(QObject *parent)
    : QObject(parent)
{}

void SalesModel::setState(AppState *state)
{
    if (_state == state)
        return;
    disconnect(_stateConnection);
    disconnect(_cartConnection);
    _state = state;
    if (state) {
        _stateConnection = connect(state, &AppState::changed, this, &SalesModel::_onStateChanged);
        _cartConnection = connect(&state->cart(), &Cart::changed, this, [this] {
            if (_state && _state->cart().service() != _shownService)
                _refreshProducts();
            Q_EMIT changed();
        });
    }
    Q_EMIT stateChanged();
    _onStateChanged();
}

void SalesModel::_onStateChanged()
{
    static const Catalog none;
    const Catalog &current = _state ? _state->catalog() : none;
    if (!sameCatalog(current, _menu->catalog())) {
        _menu = std::make_shared<MenuIndex>(current);
        _refreshProducts();
        Q_EMIT categoriesChanged();
    }
    Q_EMIT changed();
}

void SalesModel::_refreshProducts()
{
    _shownService = _state ? _state->cart().service() : ServiceType::delivery;
    _products.show(_menu, _menu->visible(currentCategoryId(), _query), _shownService);
}

QString SalesModel::view() const
{
    if (!_state)
        return QStringLiteral("empty");
    const Catalog &catalog = _state->catalog();
    if (_state->hasError() && catalog.products.isEmpty())
        return QStringLiteral("error");
    if (catalog.categories.isEmpty())
        return _state->busy() ? QStringLiteral("loading") : QStringLiteral("empty");
    return QStringLiteral("menu");
}

QString SalesModel::errorText() const
{
    return _state ? _state->errorText() : QString();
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
    return static_cast<int>(_state ? _state->cart().service() : ServiceType::delivery);
}

void SalesModel::setService(int service)
{
    if (!_state || service < 0 || service > static_cast<int>(ServiceType::takeaway))
        return;
    const auto type = static_cast<ServiceType>(service);
    // Choosing the segment already selected changes nothing.
    if (type != _state->cart().service())
        _state->cart().setService(type);
}

bool SalesModel::canOrder() const
{
    return _state && !_state->cart().isEmpty() && !_placing;
}

void SalesModel::selectCategory(const QString &categoryId, bool clearQuery)
{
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
    if (!_state)
        return;
    for (const Product &product : _menu->catalog().products) {
        if (product.id != productId)
            continue;
        if (product.hasOptions())
            Q_EMIT detailsRequested(product.id, service());
        else
            _state->cart().add(ItemSelection(product));
        return;
    }
}

bool SalesModel::addSelection(const QVariant &result)
{
    if (!_state || result.metaType() != QMetaType::fromType<ItemSelection>())
        return false;
    _state->cart().add(*static_cast<const ItemSelection *>(result.constData()));
    return true;
}

void SalesModel::placeUnpaid()
{
    // A second tap while the first submission runs would send the same basket again: the basket is
    // emptied only once the server has answered.
    if (!canOrder())
        return;
    _placing = true;
    Q_EMIT changed();
    QPointer<SalesModel> self(this);
    runPlaceUnpaid(_state, [self](const QString &number, const std::optional<QString> &failure) {
        if (self)
            self->_finishPlacing(number, failure);
    });
}

void SalesModel::_finishPlacing(const QString &number, const std::optional<QString> &failure)
{
    _placing = false;
    Q_EMIT changed();
    if (failure)
        Q_EMIT placeFailed(*failure);
    else
        Q_EMIT placed(number);
}

void SalesModel::retry()
{
    runRefresh(_state);
}
