/*
 * Works out what a checkout collects: cash change and shortfall, equal shares, shares by item, and
 * the texts that go with them. Single amounts are handled as doubles, while bills are split in
 * whole pennies, with the last share taking whatever rounding left over. ItemSplit holds the one
 * piece of changing state, a grid of units per line and guest; its sums are derived from that grid
 * on demand and passed to spreadPennies for the final shares.
 */
#include "checkout_logic.h"

#include "domain/cart.h"

#include "agent/agent_client.h"
#include "ui/formats.h"

#include <QStringList>
#include <cmath>

bool isCheckoutWide(double windowWidth)
{
    return windowWidth >= checkoutWideWidth;
}

QString payMethodLabel(PayMethod method)
{
    // Delegates, so the label on the button and the text stored with the order cannot drift apart.
    return paymentText(method);
}

QString paymentText(PayMethod method)
{
    switch (method) {
    case PayMethod::cash:
        return QStringLiteral("Cash");
    case PayMethod::card:
        return QStringLiteral("Card");
    case PayMethod::link:
        // Leaves the switch for the return below it, which also gives a value outside the enum a
        // text.
        break;
    }
    return QStringLiteral("Pay by link");
}

bool placesPaid(PayMethod method)
{
    return method != PayMethod::link;
}

double amountDue(double total, int parts)
{
    // A count of zero or less is treated as one, which also avoids dividing by zero.
    return total / (parts > 0 ? parts : 1);
}

bool isCashShort(PayMethod method, double cashGiven, double due)
{
    // The 0.001 absorbs the drift of doubles: a due of 0.1 + 0.2 comes to slightly more than 0.3,
    // yet 0.30 in cash covers it.
    return method == PayMethod::cash && cashGiven > 0 && cashGiven + 0.001 < due;
}

double changeDue(PayMethod method, double cashGiven, double due)
{
    return method == PayMethod::cash && cashGiven > due ? cashGiven - due : 0.0;
}

double changeShown(double cashGiven, double due)
{
    return cashGiven > due ? cashGiven - due : 0.0;
}

QString cashShortMessage(double cashGiven, double due)
{
    return QStringLiteral("Cash given (") + money(cashGiven) +
           QStringLiteral(") is less than the amount due (") + money(due) + QLatin1Char(')');
}

QString perPersonLabel(int parts)
{
    return QStringLiteral("Per person (÷") + QString::number(parts) + QLatin1Char(')');
}

QVariantMap checkoutLineRow(const CartLine &line)
{
    QString name = line.selection.product.name;
    const QString size = line.sizeName();
    if (!size.isEmpty())
        name += QStringLiteral(" · ") + size;
    return {{QStringLiteral("qty"), QString::number(line.qty) + QStringLiteral("×  ")},
            {QStringLiteral("name"), name},
            {QStringLiteral("amount"), money(line.priced.unitPrice * line.qty)}};
}

std::optional<int> parseShares(const QString &text)
{
    bool ok = false;
    // The conversion reports failure for empty text, fractions such as "2.5" and numbers too large
    // for an int, so these give no value, just as 0 does.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

namespace {

// Rounded down, also below zero (a refund-like negative total must not round towards zero and leave
// the last share more than the total).
qint64 floorDivided(qint64 value, qint64 by)
{
    qint64 quotient = value / by;
    // Integer division drops the fraction towards zero, so a remainder with differing signs needs
    // one step down: -10 by 3 gives -3 with remainder -1, and becomes -4.
    if (value % by != 0 && (value < 0) != (by < 0))
        --quotient;
    return quotient;
}

} // namespace

QList<qint64> equalPennies(qint64 total, int parts)
{
    const int count = parts > 0 ? parts : 1;
    const qint64 each = floorDivided(total, count);
    QList<qint64> shares(count - 1, each);
    // Subtracting what the others pay keeps the sum exact: 1001 in four gives 250 three times and
    // 251. With one share the list starts empty and this is the whole total.
    shares.append(total - each * (count - 1));
    return shares;
}

QList<double> shareAmounts(double total, int parts)
{
    QList<double> shares;
    for (const qint64 share : equalPennies(penniesOf(total), parts))
        shares.append(poundsOf(share));
    return shares;
}

QList<qint64> spreadPennies(qint64 total, qint64 subtotal, const QList<qint64> &guestLines)
{
    if (guestLines.isEmpty())
        return {};
    if (subtotal == 0)
        return equalPennies(total, static_cast<int>(guestLines.size()));
    QList<qint64> shares;
    qint64 given = 0;
    for (int guest = 0; guest + 1 < guestLines.size(); ++guest) {
        // Multiplying before dividing keeps the proportion exact until the single rounding. With
        // total 1100, subtotal 1000 and lines of 333 and 667, the first guest pays 366300 / 1000 =
        // 366 and the last 734.
        shares.append(floorDivided(total * guestLines.at(guest), subtotal));
        given += shares.constLast();
    }
    shares.append(total - given);
    return shares;
}

ItemSplit::ItemSplit(const QList<int> &quantities, const QList<qint64> &unitPennies)
    : _quantities(quantities)
    , _unitPennies(unitPennies)
    , _units(quantities.size(), QList<int>(minGuests, 0))
{
    // Matches the prices to the lines, so that reading a price by line index stays in range; a
    // missing price counts as 0 and surplus ones are dropped.
    _unitPennies.resize(_quantities.size());
}

void ItemSplit::addGuest()
{
    ++_guests;
    // Every row must stay as long as the guest count, because assign and takeBack index it
    // directly.
    for (QList<int> &line : _units)
        line.append(0);
}

bool ItemSplit::removeGuest(int guest)
{
    if (_guests <= minGuests || guest < 0 || guest >= _guests)
        return false;
    --_guests;
    for (QList<int> &line : _units)
        line.removeAt(guest);
    return true;
}

int ItemSplit::assign(int line, int guest, int units)
{
    if (line < 0 || line >= lineCount() || guest < 0 || guest >= _guests || units <= 0)
        return 0;
    // Capping at what is left keeps a line from being given out beyond its quantity: asking for 3
    // with 2 left gives 2.
    const int given = qMin(units, unassigned(line));
    _units[line][guest] += given;
    return given;
}

int ItemSplit::takeBack(int line, int guest, int units)
{
    if (line < 0 || line >= lineCount() || guest < 0 || guest >= _guests || units <= 0)
        return 0;
    const int taken = qMin(units, _units[line][guest]);
    _units[line][guest] -= taken;
    return taken;
}

int ItemSplit::assigned(int line, int guest) const
{
    // Reading through value() makes an unknown line or guest count as 0 units instead of reading
    // out of range.
    return _units.value(line).value(guest);
}

int ItemSplit::unassigned(int line) const
{
    // Derived from the grid each time, so there is no separate counter to keep in step: 3 colas
    // with one each for two guests leave 1.
    int left = quantity(line);
    for (const int units : _units.value(line))
        left -= units;
    return left;
}

int ItemSplit::unassignedUnits() const
{
    int left = 0;
    for (int line = 0; line < lineCount(); ++line)
        left += unassigned(line);
    return left;
}

qint64 ItemSplit::unassignedPennies() const
{
    qint64 left = 0;
    for (int line = 0; line < lineCount(); ++line)
        left += unassigned(line) * _unitPennies.at(line);
    return left;
}

qint64 ItemSplit::guestPennies(int guest) const
{
    qint64 sum = 0;
    for (int line = 0; line < lineCount(); ++line)
        sum += assigned(line, guest) * _unitPennies.at(line);
    return sum;
}

bool ItemSplit::hasItems(int guest) const
{
    for (int line = 0; line < lineCount(); ++line) {
        if (assigned(line, guest) > 0)
            return true;
    }
    return false;
}

QList<int> ItemSplit::emptyGuests() const
{
    QList<int> empty;
    for (int guest = 0; guest < _guests; ++guest) {
        if (!hasItems(guest))
            empty.append(guest);
    }
    return empty;
}

QList<qint64> ItemSplit::sharePennies(qint64 total, qint64 subtotal) const
{
    QList<qint64> lines;
    for (int guest = 0; guest < _guests; ++guest)
        lines.append(guestPennies(guest));
    // Both amounts must be in pennies, like the guests' sums they are weighed against.
    return spreadPennies(total, subtotal, lines);
}

QString sharedPaymentText(const QList<PayMethod> &methods)
{
    QStringList texts;
    for (const PayMethod method : methods)
        texts.append(paymentText(method));
    return joinedPaymentText(texts);
}

bool isCardApproved(const nlohmann::ordered_json &answer)
{
    return AgentClient::isApproved(answer);
}

QString cardDeclineMessage(const nlohmann::ordered_json &answer)
{
    // An answer that is not an object, or whose message is missing, null or empty, falls through
    // to the fixed text.
    if (answer.is_object()) {
        const auto message = answer.find("message");
        if (message != answer.end() && !message->is_null()) {
            const QString text = AgentClient::textOf(*message);
            if (!text.isEmpty())
                return text;
        }
    }
    return QStringLiteral("Payment declined");
}

QString manualCardQuestion(double total)
{
    return QStringLiteral("Take ") + money(total) +
           QStringLiteral(" on the card machine.\nWas the payment successful?");
}
