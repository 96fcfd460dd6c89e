#pragma once

// The money and payment rules of the checkout screen.

#include "domain/money.h"

#include <QObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <nlohmann/json.hpp>
#include <optional>

namespace Checkout {
Q_NAMESPACE

// How the customer pays, in the order the buttons show them.
enum class PayMethod
{
    cash = 0,
    card = 1,
    link = 2,
};
Q_ENUM_NS(PayMethod)

} // namespace Checkout

using Checkout::PayMethod;

struct CartLine;

// From this window width on the screen shows two columns.
inline constexpr double checkoutWideWidth = 900.0;
bool isCheckoutWide(double windowWidth);

// The button label (translated by the screen): "Cash", "Card", "Pay by link".
QString payMethodLabel(PayMethod method);
// The payment text stored with the order; never translated. The same words as the labels.
QString paymentText(PayMethod method);
// Cash and card orders are placed as paid; a payment link is sent later, so that order is unpaid.
bool placesPaid(PayMethod method);

// The amount one share of the bill comes to: the total divided by the shares, not rounded.
double amountDue(double total, int parts);
// Cash handed over that does not cover the amount due; 0 means no cash was entered and is never
// short. Amounts within a tenth of a penny count as covering it.
bool isCashShort(PayMethod method, double cashGiven, double due);
// The change to hand back after "Pay": only for cash handed over above the amount due.
double changeDue(PayMethod method, double cashGiven, double due);
// The change row of the items panel: the cash given less the amount due, never below 0.
double changeShown(double cashGiven, double due);
// "Cash given (£20.00) is less than the amount due (£23.50)"; not translated.
QString cashShortMessage(double cashGiven, double due);
// "Per person (÷2)"; not translated.
QString perPersonLabel(int parts);

// A basket line as the checkout lists it: {qty: "2×  ", name: "Margherita · Large 14\"", amount:
// "£21.00"}, the size after the product's name when it has one.
QVariantMap checkoutLineRow(const CartLine &line);

// The "Divide / N" answer as a number of shares: a whole number above 0, or none (the shares then
// stay as they are).
std::optional<int> parseShares(const QString &text);

// The amounts a bill divided into `parts` equal shares is collected in, in whole pennies, adding up to
// the total exactly: every share but the last is the total divided by the shares rounded down to the
// penny, the last takes the rest (£10.00 in three: £3.33, £3.33, £3.34). Fewer than one share counts
// as one.
QList<double> shareAmounts(double total, int parts);
// Shares are counted in whole pennies, so that they add up to the total exactly.
using Money::penniesOf;
using Money::poundsOf;

// A total in `parts` equal shares in whole pennies: every share but the last is the total divided by
// the shares rounded down, the last takes the rest. Fewer than one share counts as one.
QList<qint64> equalPennies(qint64 total, int parts);

// The shares of a bill split by item, in whole pennies and adding up to the total exactly. The
// adjustments (discount, extra, tips) are spread in proportion to each guest's lines: every guest but
// the last pays total × their lines ÷ subtotal rounded down to the penny, the last pays the rest.
// With a subtotal of 0 the total is shared equally. `guestLines`: each guest's line sum, in guest
// order; none gives no shares.
QList<qint64> spreadPennies(qint64 total, qint64 subtotal, const QList<qint64> &guestLines);

// Who had what of a basket split by item: each line's units, each given to one guest. A line of three
// colas can go to three guests; a single unit is not cut. Guests are numbered by position from 0;
// there are always at least two (a bill split in one is no split).
class ItemSplit
{
public:
    static constexpr int minGuests = 2;

    ItemSplit() = default;
    // The basket's lines as quantity and price of one unit in pennies, in basket order.
    ItemSplit(const QList<int> &quantities, const QList<qint64> &unitPennies);

    int guestCount() const { return _guests; }
    int lineCount() const { return static_cast<int>(_quantities.size()); }
    int quantity(int line) const { return _quantities.value(line); }
    void addGuest();
    // The guest's units go back to the unassigned. False (nothing changes) at two guests or for a
    // guest that is not there.
    bool removeGuest(int guest);

    // Gives up to `units` of what is left of the line to the guest; returns how many it gave.
    int assign(int line, int guest, int units);
    // Takes up to `units` of the line back from the guest; returns how many it took.
    int takeBack(int line, int guest, int units);
    int assigned(int line, int guest) const;
    int unassigned(int line) const;
    int unassignedUnits() const;
    qint64 unassignedPennies() const;
    // The sum of the guest's lines (units × unit price), before adjustments.
    qint64 guestPennies(int guest) const;
    bool hasItems(int guest) const;
    // Guests with nothing assigned, in order.
    QList<int> emptyGuests() const;
    // Collecting can start: every unit of every line is someone's, and every guest has something.
    // A guest with nothing is refused rather than left out, so the shares keep the guests' numbers:
    // "Share 2 of 3" is always Guest 2.
    bool complete() const { return unassignedUnits() == 0 && emptyGuests().isEmpty(); }
    // Each guest's share of the bill's total (spreadPennies over the guests' line sums).
    QList<qint64> sharePennies(qint64 total, qint64 subtotal) const;

private:
    QList<int> _quantities;
    QList<qint64> _unitPennies;
    // _units[line][guest]: the units of that line given to that guest.
    QList<QList<int>> _units;
    int _guests = minGuests;
};

// The payment text of an order paid in shares: the method's text when every share used the same one,
// otherwise the methods' texts in order of first use joined by "+" ("Card+Cash").
QString sharedPaymentText(const QList<PayMethod> &methods);

// The agent's answer to a card payment counts as approved when "success" is true, or "status" is
// "approved", or "approved" is true.
bool isCardApproved(const nlohmann::ordered_json &answer);
// What the operator is told about a card payment that was not approved: the answer's "message", or
// "Payment declined" when it has none.
QString cardDeclineMessage(const nlohmann::ordered_json &answer);
// The question of the stand-alone card machine dialog, with the whole total (not one share).
QString manualCardQuestion(double total);
