/*
 * Divides basket lines among guests unit by unit and turns the result into what each guest pays.
 * The split is built from the cart's quantities and penny prices, and a fingerprint of that basket
 * is kept beside it. Taps then change the split for the selected guest and emit changed(), which
 * has QML read the guests, lines and status again. Split lines match cart lines by position, so
 * the fingerprint is compared before rows are listed or collecting may start.
 */
#include "item_split_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "ui/formats.h"

#include <QVariantMap>

ItemSplitModel::ItemSplitModel(QObject *parent)
    : QObject(parent)
{}

void ItemSplitModel::setCart(Cart *cart)
{
    if (!assignFollowed(_cart, cart, _cartConnection, &Cart::changed, this, &ItemSplitModel::_onCartChanged))
        return;
    Q_EMIT dependenciesChanged();
    prepare();
}

QString ItemSplitModel::guestName(int guest)
{
    return Strings::t(QStringLiteral("Guest %1")).arg(guest + 1);
}

void ItemSplitModel::selectGuest(int guest)
{
    if (guest < 0 || guest >= _split.guestCount() || guest == _selected)
        return;
    _selected = guest;
    Q_EMIT changed();
}

// Without a cart the list is empty; with one it holds at least the two totals, even for a basket
// with no lines. prepare() relies on that difference.
QStringList ItemSplitModel::_fingerprint() const
{
    QStringList parts;
    if (!_cart)
        return parts;
    // Line order counts as well, because assignments are held by line position.
    for (const CartLine &line : _cart->lines())
        parts << line.mergeKey() << QString::number(line.qty) << QString::number(penniesOf(line.priced.unitPrice));
    parts << QString::number(penniesOf(_cart->subtotal())) << QString::number(penniesOf(_cart->total()));
    return parts;
}

void ItemSplitModel::prepare()
{
    const QStringList now = _fingerprint();
    // An empty fingerprint is not taken as unchanged, so a model without a cart still resets its
    // split and emits changed().
    if (now == _made && !_made.isEmpty())
        return;
    QList<int> quantities;
    QList<qint64> prices;
    if (_cart) {
        for (const CartLine &line : _cart->lines()) {
            quantities.append(line.qty);
            prices.append(penniesOf(line.priced.unitPrice));
        }
    }
    _split = ItemSplit(quantities, prices);
    _made = now;
    _selected = 0;
    Q_EMIT changed();
}

void ItemSplitModel::_onCartChanged()
{
    // A basket that changed under the split is split afresh: its lines no longer match.
    if (_fingerprint() != _made)
        prepare();
}

void ItemSplitModel::addGuest()
{
    _split.addGuest();
    _selected = _split.guestCount() - 1;
    Q_EMIT changed();
}

void ItemSplitModel::removeGuest()
{
    if (!_split.removeGuest(_selected))
        return;
    // The selection must stay a valid position: removing the last of three guests (position 2)
    // leaves two, so the selection becomes 1.
    _selected = qMin(_selected, _split.guestCount() - 1);
    Q_EMIT changed();
}

void ItemSplitModel::giveOne(int line)
{
    if (_split.assign(line, _selected, 1) > 0)
        Q_EMIT changed();
}

void ItemSplitModel::giveRest(int line)
{
    if (_split.assign(line, _selected, _split.unassigned(line)) > 0)
        Q_EMIT changed();
}

void ItemSplitModel::takeOne(int line)
{
    if (_split.takeBack(line, _selected, 1) > 0)
        Q_EMIT changed();
}

void ItemSplitModel::giveEverythingLeft()
{
    int given = 0;
    // The units are summed so that one changed() covers all lines, instead of QML rebuilding its
    // rows after each line.
    for (int line = 0; line < _split.lineCount(); ++line)
        given += _split.assign(line, _selected, _split.unassigned(line));
    if (given > 0)
        Q_EMIT changed();
}

bool ItemSplitModel::canStart() const
{
    return _cart && !_cart->isEmpty() && _split.lineCount() > 0 && _split.complete() && _fingerprint() == _made;
}

QList<qint64> ItemSplitModel::_sharesSoFar() const
{
    if (!_cart)
        return {};
    const qint64 total = penniesOf(_cart->total());
    const qint64 subtotal = penniesOf(_cart->subtotal());
    // The exact spread is for a finished split. While units are left, each guest is worked out
    // alone: with a subtotal of 1000 and a total of 1100, a guest holding 400 pennies shows 440. A
    // zero subtotal gives no proportion to work with, so it goes to sharePennies() too.
    if (!hasLeft() || subtotal == 0)
        return _split.sharePennies(total, subtotal);
    QList<qint64> shares;
    for (int guest = 0; guest < _split.guestCount(); ++guest)
        shares.append(spreadPennies(total, subtotal, {_split.guestPennies(guest), 0}).constFirst());
    return shares;
}

QVariantList ItemSplitModel::guests() const
{
    QVariantList rows;
    // Without a cart this list is empty, and value() below then yields 0 for each guest.
    const QList<qint64> shares = _sharesSoFar();
    for (int guest = 0; guest < _split.guestCount(); ++guest) {
        rows.append(QVariantMap{{QStringLiteral("name"), guestName(guest)},
                                {QStringLiteral("items"), money(poundsOf(_split.guestPennies(guest)))},
                                {QStringLiteral("share"), money(poundsOf(shares.value(guest)))},
                                {QStringLiteral("empty"), !_split.hasItems(guest)}});
    }
    return rows;
}

QVariantList ItemSplitModel::lines() const
{
    QVariantList rows;
    if (!_cart || _fingerprint() != _made)
        return rows;
    const QList<CartLine> &basket = _cart->lines();
    for (int line = 0; line < _split.lineCount() && line < basket.size(); ++line) {
        QStringList owners;
        for (int guest = 0; guest < _split.guestCount(); ++guest) {
            // Guests with no units of the line are passed over. For a line of 3 with 2 given to
            // the first guest, owners reads "Guest 1: 2 · 1 left".
            if (const int units = _split.assigned(line, guest))
                owners << guestName(guest) + QStringLiteral(": ") + QString::number(units);
        }
        const int left = _split.unassigned(line);
        if (left > 0)
            owners << Strings::t(QStringLiteral("%1 left")).arg(left);
        QVariantMap row = checkoutLineRow(basket.at(line));
        row.insert(QStringLiteral("left"), left);
        row.insert(QStringLiteral("held"), _split.assigned(line, _selected));
        row.insert(QStringLiteral("owners"), owners.join(QStringLiteral(" · ")));
        rows.append(row);
    }
    return rows;
}

QString ItemSplitModel::statusText() const
{
    // Unassigned items are reported before guests without any, and of those guests only the first
    // is named.
    if (hasLeft())
        return Strings::t(QStringLiteral("Left to assign: %1")).arg(amountInText(poundsOf(_split.unassignedPennies())));
    const QList<int> empty = _split.emptyGuests();
    if (!empty.isEmpty())
        return Strings::t(QStringLiteral("%1 has nothing assigned")).arg(guestName(empty.constFirst()));
    return Strings::t(QStringLiteral("Everything is assigned"));
}

std::optional<QList<double>> ItemSplitModel::shareAmounts() const
{
    if (!canStart())
        return std::nullopt;
    QList<double> amounts;
    for (const qint64 share : _sharesSoFar())
        amounts.append(poundsOf(share));
    return amounts;
}
