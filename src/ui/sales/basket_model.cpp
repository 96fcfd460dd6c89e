/*
 * Presents one cart to the basket screens and passes their edits on to it. Only the line rows are
 * stored here; the other values are read from the cart at each call. Edits do not touch the rows
 * themselves: the cart's changed signal leads to _onCartChanged(), which brings the rows in line
 * and then tells the screens to read again. The cart is held by a QPointer and may be absent, so
 * each access tests it first.
 */
#include "basket_model.h"

#include "common/property.h"

#include "sales_logic.h"
#include "l10n/strings.h"
#include "ui/formats.h"

// The key decides which row a line belongs to, _sameContent() whether that row has to be redrawn.
BasketLinesModel::BasketLinesModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const BasketRow &row) { return row.key; }, &BasketLinesModel::_sameContent)
{}

QVariant BasketLinesModel::data(const QModelIndex &index, int role) const
{
    const BasketRow *row = _rows.recordAt(index.row());
    if (!row || index.column() != 0)
        return {};
    const CartLine &line = row->line;
    switch (role) {
    case KeyRole:
        return row->key;
    case Qt::DisplayRole:
    case NameRole:
        return line.selection.product.name;
    case SizeNameRole:
        return line.sizeName();
    case QtyRole:
        return line.qty;
    case AmountTextRole:
        // The amount is for the whole line: 3 at a unit price of 4.50 come to 13.50.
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
    QList<BasketRow> rows;
    rows.reserve(lines.size());
    // The rows keep the cart's order, one per line, because changeQty() and remove() hand a row
    // number to the cart as its line number.
    for (const CartLine &line : lines)
        rows.append(BasketRow{line.mergeKey(), line});
    _rows.set(std::move(rows));
}

// Compares the values behind each role of data() except the key, which is what pairs the two rows.
// A role added there needs its value compared here as well, or a change in it alone would go
// unnoticed.
bool BasketLinesModel::_sameContent(const BasketRow &before, const BasketRow &after)
{
    const CartLine &a = before.line;
    const CartLine &b = after.line;
    return a.qty == b.qty && a.priced.unitPrice == b.priced.unitPrice && a.priced.removed == b.priced.removed &&
           a.priced.added == b.priced.added && a.selection.note == b.selection.note &&
           a.selection.product.name == b.selection.product.name && a.sizeName() == b.sizeName();
}

BasketModel::BasketModel(QObject *parent)
    : QObject(parent)
{}

void BasketModel::setCart(Cart *cart)
{
    if (!assignFollowed(_cart, cart, _cartConnection, &Cart::changed, this, &BasketModel::_onCartChanged))
        return;
    Q_EMIT cartChanged();
    // Reads the lines the new cart already holds; the connection only reports what changes
    // afterwards. A null cart leaves the list empty.
    _onCartChanged();
}

void BasketModel::setTexts(Tr *texts)
{
    // A change of language goes straight to the changed signal. The line rows are not synced, as
    // they hold no text translated here.
    if (!assignFollowed(_texts, texts, _textsConnection, &Tr::revisionChanged, this, &BasketModel::changed))
        return;
    Q_EMIT textsChanged();
    Q_EMIT changed();
}

void BasketModel::_onCartChanged()
{
    // The rows come before the signal, so a handler that reads both the list and the totals finds
    // them in step.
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

// Trimming serves only the test: a note of nothing but spaces gives an empty line, while one with
// text keeps its spaces as entered.
QString BasketModel::noteLine() const
{
    // The same mark as an item's note on its line.
    return _cart && !_cart->note().trimmed().isEmpty() ? QStringLiteral("📝 ") + _cart->note() : QString();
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
    // The :: is needed because this member has the same name as the free function that builds the
    // rows.
    return _cart ? ::sumRowList(*_cart) : QVariantList();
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
    // The arguments are discount, extra charge, note and tips, in that order; std::nullopt stands
    // for those this edit does not concern. An empty note is still passed as a value.
    if (_cart)
        _cart->setAdjustments(std::nullopt, std::nullopt, note, std::nullopt);
}

QString BasketModel::startText(double value) const
{
    return ::amountStartText(value);
}

double BasketModel::parseAmount(const QString &text) const
{
    return ::parseAmount(text);
}

void BasketModel::setAmount(BasketModel::Amount field, double value)
{
    if (!_cart)
        return;
    switch (field) {
    case Amount::Extra:
        _cart->setAdjustments(std::nullopt, value, std::nullopt, std::nullopt);
        break;
    case Amount::Discount:
        // Only the discount is limited here: 120 is stored as 100. Extra charge and tips go to the
        // cart as given.
        _cart->setAdjustments(clampDiscount(value), std::nullopt, std::nullopt, std::nullopt);
        break;
    case Amount::Tips:
        _cart->setAdjustments(std::nullopt, std::nullopt, std::nullopt, value);
        break;
    }
}

QString BasketModel::amountTitle(BasketModel::Amount field) const
{
    switch (field) {
    case Amount::Extra:
        return Strings::t(QStringLiteral("Extra"));
    case Amount::Discount:
        return Strings::t(QStringLiteral("Discount"));
    case Amount::Tips:
        return Strings::t(QStringLiteral("Tips"));
    }
    // Reached only for a value outside the enumeration. Without a default label the compiler can
    // warn when a new amount is not handled above.
    return QString();
}

QString BasketModel::amountStartText(BasketModel::Amount field) const
{
    // Without a cart the dialog starts as it would for an amount of zero.
    if (!_cart)
        return ::amountStartText(0);
    switch (field) {
    case Amount::Extra:
        return ::amountStartText(_cart->extraCharge());
    case Amount::Discount:
        // This is the percentage, not the money it takes off, matching the "%" from amountSuffix()
        // and the value setAmount() expects back.
        return ::amountStartText(_cart->discountPercent());
    case Amount::Tips:
        return ::amountStartText(_cart->tips());
    }
    return QString();
}

QString BasketModel::amountSuffix(BasketModel::Amount field) const
{
    return field == Amount::Discount ? QStringLiteral("%") : QStringLiteral("£");
}
