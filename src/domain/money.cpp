#include "money.h"

#include <cmath>

namespace Money {

namespace {

// Whole pennies are exact in a double up to 2^53; beyond that (only a damaged catalogue or answer
// gets there) an amount is written as it came, rather than overflowing the count of pennies.
constexpr double exactPennies = 9007199254740992.0;

bool countable(double pennies)
{
    return std::isfinite(pennies) && std::abs(pennies) < exactPennies;
}

} // namespace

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
    return countable(amount * 100.0) ? poundsOf(penniesOf(amount)) : amount;
}

double lineAmount(double unitPrice, int qty)
{
    const double pennies = std::round(unitPrice * 100.0) * qty;
    return countable(pennies) ? poundsOf(penniesOf(unitPrice) * qty) : unitPrice * qty;
}

} // namespace Money
