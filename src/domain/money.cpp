#include "money.h"

namespace Money {

qint64 penniesOf(double amount)
{
    return qRound64(amount * 100.0);
}

double poundsOf(qint64 pennies)
{
    // A whole number of pennies over 100 gives the double nearest to the decimal amount, which is
    // the one that prints with at most two decimals.
    return static_cast<double>(pennies) / 100.0;
}

double written(double amount)
{
    return poundsOf(penniesOf(amount));
}

double lineAmount(double unitPrice, int qty)
{
    return poundsOf(penniesOf(unitPrice) * qty);
}

} // namespace Money
