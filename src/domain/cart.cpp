/*
 * Holds the lines of the order being taken, prices them for the current service and turns them
 * into a draft. Lines and merge keys lie in two lists matched by position, so whatever adds or
 * removes a line must do the same to both. Unit prices are stored in the lines and renewed when
 * the service changes, while the totals are worked out from them on demand. After a submission,
 * clearSubmitted finds the sent lines again by key.
 */
#include "domain/cart.h"

QString OrderDraftLine::modifierText() const
{
    // Removing Onion and adding Cheese with the note "well done" gives "-Onion +Cheese well done";
    // a line without changes or note gives an empty text.
    QStringList parts;
    parts.reserve(removed.size() + added.size() + 1);
    for (const QString &removedName : removed)
        parts.append(QLatin1Char('-') + removedName);
    for (const QString &text : added)
        parts.append(QLatin1Char('+') + text);
    if (!note.isEmpty())
        parts.append(note);
    return parts.join(QLatin1Char(' '));
}

QString CartLine::mergeKey() const
{
    QStringList parts;
    parts.reserve(priced.removed.size() + priced.added.size() + 4);
    parts.append(selection.product.id);
    parts.append(selection.sizeId.value_or(QStringLiteral("null")));
    parts.append(priced.removed);
    // The bar keeps the two lists apart. Without it, a product with Onion removed and the same
    // product with Onion added would have equal keys and merge.
    parts.append(QStringLiteral("|"));
    parts.append(priced.added);
    parts.append(selection.note);
    return parts.join(QLatin1Char('~'));
}

QString CartLine::sizeName() const
{
    const QList<ProductSize> &sizes = selection.product.sizes;
    if (sizes.size() <= 1)
        return QString();
    if (selection.sizeId) {
        for (const ProductSize &size : sizes) {
            if (size.id == *selection.sizeId)
                return size.name;
        }
    }
    // Reached when no size was chosen or the chosen id is not among the product's sizes: the first
    // size is named.
    return sizes.first().name;
}

OrderDraftLine CartLine::toDraft() const
{
    OrderDraftLine line;
    line.productId = selection.product.id;
    line.name = selection.product.name;
    line.qty = qty;
    line.unitPrice = priced.unitPrice;
    line.sizeId = selection.sizeId;
    line.size = sizeName();
    line.added = priced.added;
    line.removed = priced.removed;
    line.note = selection.note;
    return line;
}

Cart::Cart(QObject *parent)
    : QObject(parent)
{}

double Cart::subtotal() const
{
    double sum = 0;
    for (const CartLine &line : _lines)
        sum += line.priced.unitPrice * line.qty;
    return sum;
}

double Cart::discount() const
{
    // Rounded here, and total() subtracts the rounded amount, so the discount and total shown
    // agree.
    return PricingEngine::_round(subtotal() * _discountPercent / 100);
}

double Cart::total() const
{
    // Charge and tips are added after the discount: 25.00 less 10 percent, plus 3.00 and 1.00,
    // gives 26.50.
    return PricingEngine::_round(subtotal() - discount() + _extraCharge + _tips);
}

int Cart::itemCount() const
{
    int count = 0;
    for (const CartLine &line : _lines)
        count += line.qty;
    return count;
}

void Cart::add(ItemSelection selection)
{
    CartLine line{std::move(selection), {}, 1};
    // Pricing must come before the key, which is built from the priced add-on texts.
    line.priced = _engine.price(line.selection, _service);
    QString key = line.mergeKey();
    const qsizetype same = _mergeKeys.indexOf(key);
    if (same >= 0) {
        _lines[same].qty += 1;
    } else {
        _lines.append(std::move(line));
        _mergeKeys.append(std::move(key));
    }
    Q_EMIT changed();
}

void Cart::changeQty(int line, int delta)
{
    if (line < 0 || line >= _lines.size())
        return;
    const int qty = _lines.at(line).qty + delta;
    if (qty < 1) {
        // Quantity 2 changed by -2 gives 0 and lands here; the key goes with the line, or later
        // lines would be matched with the wrong keys.
        _lines.removeAt(line);
        _mergeKeys.removeAt(line);
    } else {
        _lines[line].qty = qty;
    }
    Q_EMIT changed();
}

void Cart::remove(int line)
{
    if (line < 0 || line >= _lines.size())
        return;
    _lines.removeAt(line);
    _mergeKeys.removeAt(line);
    Q_EMIT changed();
}

void Cart::setService(ServiceType service)
{
    // Set before re-pricing, which reads the service from this field.
    _service = service;
    _reprice();
    if (service != ServiceType::dineIn)
        _tableName.reset();
    Q_EMIT changed();
}

void Cart::setCustomer(const QString &name, const QString &phone, const QString &address)
{
    _customerName = name;
    _phone = phone;
    _address = address;
    Q_EMIT changed();
}

void Cart::setTable(const std::optional<QString> &tableName)
{
    _tableName = tableName;
    if (tableName) {
        // Assigned directly, since going through setService would notify twice.
        _service = ServiceType::dineIn;
        _reprice();
    }
    Q_EMIT changed();
}

void Cart::setAdjustments(std::optional<double> discountPercent, std::optional<double> extraCharge,
                          std::optional<QString> note, std::optional<double> tips)
{
    // Zero is a value like any other and resets the field; only an absent one leaves it alone.
    if (discountPercent)
        _discountPercent = *discountPercent;
    if (extraCharge)
        _extraCharge = *extraCharge;
    if (note)
        _note = std::move(*note);
    if (tips)
        _tips = *tips;
    Q_EMIT changed();
}

void Cart::clear()
{
    _lines.clear();
    _mergeKeys.clear();
    _clearOrderDetails();
    Q_EMIT changed();
}

void Cart::_clearOrderDetails()
{
    _tableName.reset();
    _customerName.clear();
    _phone.clear();
    _address.clear();
    _note.clear();
    _discountPercent = 0;
    _extraCharge = 0;
    _tips = 0;
}

QString joinedPaymentText(const QStringList &texts)
{
    QStringList used;
    for (const QString &text : texts) {
        // Card, Cash, Card gives "Card+Cash"; an empty list gives an empty text.
        if (!used.contains(text))
            used.append(text);
    }
    return used.join(QLatin1Char('+'));
}

void Cart::clearSubmitted(const QList<CartLine> &submitted)
{
    for (const CartLine &gone : submitted) {
        // Searched by key, because positions may have shifted during the submission. A line
        // removed in the meantime is skipped.
        const qsizetype at = _mergeKeys.indexOf(gone.mergeKey());
        if (at < 0)
            continue;
        // If 2 were submitted and the line has since grown to 3, 1 stays in the basket.
        const int qty = _lines.at(at).qty - gone.qty;
        if (qty < 1) {
            _lines.removeAt(at);
            _mergeKeys.removeAt(at);
        } else {
            _lines[at].qty = qty;
        }
    }
    _clearOrderDetails();
    Q_EMIT changed();
}

OrderDraft Cart::toDraft(bool paid, const QString &paymentMethod) const
{
    OrderDraft draft;
    draft.service = _service;
    draft.lines.reserve(_lines.size());
    for (const CartLine &line : _lines)
        draft.lines.append(line.toDraft());
    // The amounts are fixed in the draft at this moment, so later changes to the basket do not
    // reach it. The shares are not filled here and stay empty.
    draft.subtotal = subtotal();
    draft.discount = discount();
    draft.extraCharge = _extraCharge;
    draft.tips = _tips;
    draft.total = total();
    draft.paymentMethod = paymentMethod;
    draft.customerName = _customerName;
    draft.phone = _phone;
    draft.address = _address;
    draft.note = _note;
    draft.tableName = _tableName;
    draft.paid = paid;
    return draft;
}

void Cart::_reprice()
{
    for (CartLine &line : _lines)
        line.priced = _engine.price(line.selection, _service);
}
