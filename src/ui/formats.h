#pragma once

#include <QDateTime>
#include <QString>

// Display formats shared by every screen. They do not follow the interface language: amounts and
// times read the same, with ASCII digits, in English, Farsi and Arabic.

// An amount in pounds sterling: "£1,234.50", "-£3.00"; more than two decimals are rounded.
QString money(double amount);
// The time of day on a 24-hour clock: "09:05".
QString timeOf(const QDateTime &dateTime);
// Date and time: "31/12/2026 21:40".
QString dateTimeOf(const QDateTime &dateTime);
