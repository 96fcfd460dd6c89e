#pragma once

// The money and payment rules of the checkout screen.

#include <QObject>
#include <QList>
#include <QString>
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

// The "Divide / N" answer as a number of shares: a whole number above 0, or none (the shares then
// stay as they are).
std::optional<int> parseShares(const QString &text);

// The amounts a bill divided into `parts` equal shares is collected in, in whole pennies, adding up to
// the total exactly: every share but the last is the total divided by the shares rounded down to the
// penny, the last takes the rest (£10.00 in three: £3.33, £3.33, £3.34). Fewer than one share counts
// as one.
QList<double> shareAmounts(double total, int parts);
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
