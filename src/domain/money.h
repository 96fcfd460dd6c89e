#pragma once

#include <QtGlobal>

// Money counted in whole pennies. Amounts are doubles rounded to two decimals where prices and
// totals are formed, but a sum or product of such doubles drifts (3 × 3.20 is 9.600000000000001),
// and what leaves the terminal (tickets, receipts, order bodies) is printed or stored as it is
// written.
namespace Money {

// The amount in whole pennies, halves away from zero.
qint64 penniesOf(double amount);
double poundsOf(qint64 pennies);

// The amount as it is written where it leaves the terminal: to the penny, so that it reads the
// same as the money on the screen. A whole amount stays a floating-point number (12.0).
double written(double amount);

// A line's amount, unit price × quantity, counted in pennies.
double lineAmount(double unitPrice, int qty);

} // namespace Money
