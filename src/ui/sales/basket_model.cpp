#include "basket_model.h"

#include "sales_logic.h"
#include "ui/formats.h"

int BasketLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_lines.size());
}

QVariant BasketLinesModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= _lines.size() || index.column() != 0)
        return {};
    const CartLine &line = _lines.at(index.row());
    switch (role) {
    case KeyRole:
        return _keys.at(index.row());
    case Qt::DisplayRole:
    case NameRole:
        return line.selection.product.name;
    case SizeNameRole:
        return line.sizeName();
    case QtyRole:
        return line.qty;
    case AmountTextRole:
        return money(line.priced.unitPrice * line.qty);
    case RemovedRole:
        return line.priced.removed;
    case AddedRole:
        return line.priced.added;
    case NoteRole:
        return line.selection.note;
    default:
        return {};
    }
}

QHash<int, QByteArray> BasketLinesModel::roleNames() const
{
    return {{KeyRole, "lineKey"},           {NameRole, "name"},
            {SizeNameRole, "sizeName"},     {QtyRole, "qty"},
            {AmountTextRole, "amountText"}, {RemovedRole, "removed"},
            {AddedRole, "added"},           {NoteRole, "note"}};
}

void BasketLinesModel::sync(const QList<CartLine> &lines)
{
    QStringList keys;
    keys.reserve(lines.size());
    for (const CartLine &line : lines)
        keys.append(line.mergeKey());

    // Rows whose line has gone, from the end so the positions still to visit stay valid.
    for (qsizetype row = _keys.size() - 1; row >= 0; --row) {
        if (keys.contains(_keys.at(row)))
            continue;
        beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        _keys.removeAt(row);
        _lines.removeAt(row);
        endRemoveRows();
    }

    // The basket never reorders its lines, so what is left is in the new order; new lines slot in
    // between. Should that ever not hold, start the list afresh.
    qsizetype kept = 0;
    for (const QString &key : std::as_const(keys)) {
        if (kept < _keys.size() && _keys.at(kept) == key)
            ++kept;
    }
    if (kept != _keys.size()) {
        beginResetModel();
        _keys = keys;
        _lines = lines;
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < keys.size(); ++row) {
        if (row < _keys.size() && _keys.at(row) == keys.at(row))
            continue;
        beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        _keys.insert(row, keys.at(row));
        _lines.insert(row, lines.at(row));
        endInsertRows();
    }

    // Quantities and prices may have changed on any line.
    _lines = lines;
    if (!_lines.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(_lines.size()) - 1));
}

BasketModel::BasketModel(QObject *parent)
    : QObject(parent)
{}

void BasketModel::setCart(Cart *cart)
{
    if (_cart == cart)
        return;
    disconnect(_cartConnection);
    _cart = cart;
    if (cart)
        _cartConnection = connect(cart, &Cart::changed, this, &BasketModel::_onCartChanged);
    Q_EMIT cartChanged();
    _onCartChanged();
}

void BasketModel::setRevision(int revision)
{
    if (revision == _revision)
        return;
    _revision = revision;
    Q_EMIT changed();
}

void BasketModel::_onCartChanged()
{
    _lines.sync(_cart ? _cart->lines() : QList<CartLine>());
    Q_EMIT changed();
}

bool BasketModel::isEmpty() const
{
    return !_cart || _cart->isEmpty();
}

int BasketModel::itemCount() const
{
    return _cart ? _cart->itemCount() : 0;
}

bool BasketModel::hasTable() const
{
    return _cart && _cart->hasTable();
}

QString BasketModel::tableText() const
{
    return _cart ? tableChipText(_cart->tableName()) : QString();
}

QString BasketModel::customerLineText() const
{
    return _cart ? customerLine(_cart->customerName(), _cart->phone(), _cart->address()) : QString();
}

bool BasketModel::customerActive() const
{
    return _cart && customerIconActive(_cart->customerName());
}

QVariantList BasketModel::sumRowList() const
{
    QVariantList list;
    if (!_cart)
        return list;
    for (const SumRow &row : sumRows(*_cart))
        list.append(
            QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("amount"), money(row.amount)}});
    return list;
}

QString BasketModel::totalText() const
{
    return money(_cart ? _cart->total() : 0);
}

QString BasketModel::barLabel() const
{
    return _cart ? basketBarLabel(_cart->itemCount(), _cart->total()) : basketBarLabel(0, 0);
}

void BasketModel::changeQty(int row, int delta)
{
    if (_cart)
        _cart->changeQty(row, delta);
}

void BasketModel::remove(int row)
{
    if (_cart)
        _cart->remove(row);
}

void BasketModel::clearTable()
{
    if (_cart)
        _cart->setTable(std::nullopt);
}

void BasketModel::clear()
{
    if (_cart)
        _cart->clear();
}

void BasketModel::setCustomer(const QString &name, const QString &phone, const QString &address)
{
    if (_cart)
        _cart->setCustomer(name, phone, address);
}

void BasketModel::setNote(const QString &note)
{
    if (_cart)
        _cart->setAdjustments(std::nullopt, std::nullopt, note, std::nullopt);
}

QString BasketModel::startText(double value) const
{
    return amountStartText(value);
}

double BasketModel::parseAmount(const QString &text) const
{
    return ::parseAmount(text);
}

void BasketModel::setAmount(const QString &field, double value)
{
    if (!_cart)
        return;
    if (field == QLatin1String("extra"))
        _cart->setAdjustments(std::nullopt, value, std::nullopt, std::nullopt);
    else if (field == QLatin1String("discount"))
        _cart->setAdjustments(clampDiscount(value), std::nullopt, std::nullopt, std::nullopt);
    else if (field == QLatin1String("tips"))
        _cart->setAdjustments(std::nullopt, std::nullopt, std::nullopt, value);
}
