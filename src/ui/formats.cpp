#include "formats.h"

#include <QLocale>
#include <cmath>

QString money(double amount)
{
    static const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
    // Qt writes a negative amount in this locale as "(£3.00)"; the till shows a leading minus.
    // Round first so an amount that rounds to zero does not show as "-£0.00".
    const double rounded = std::round(amount * 100.0) / 100.0;
    const QString text = britain.toCurrencyString(std::fabs(rounded), QStringLiteral("£"), 2);
    return rounded < 0 ? QLatin1Char('-') + text : text;
}

QString amountInText(double amount)
{
    return QChar(0x200E) + money(amount) + QChar(0x200E);
}

QString timeOf(const QDateTime &dateTime)
{
    return QLocale::c().toString(dateTime, QStringLiteral("HH:mm"));
}

QString dateTimeOf(const QDateTime &dateTime)
{
    return QLocale::c().toString(dateTime, QStringLiteral("dd/MM/yyyy HH:mm"));
}
