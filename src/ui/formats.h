#pragma once

#include <QDateTime>
#include <QString>

// Display formats shared by every screen. They do not follow the interface language: amounts and
// times read the same, with ASCII digits, in English, Farsi and Arabic.

// An amount in pounds sterling: "£1,234.50", "-£3.00"; more than two decimals are rounded.
QString money(double amount);
// An amount inside a sentence: the same text held left to right, so that it reads "£8.50", not
// "8.50£", inside Farsi and Arabic.
QString amountInText(double amount);
// The time of day on a 24-hour clock: "09:05".
QString timeOf(const QDateTime &dateTime);
// Date and time: "31/12/2026 21:40".
QString dateTimeOf(const QDateTime &dateTime);

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The display formats for screens.
class Formats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString money(double amount) const { return ::money(amount); }
    Q_INVOKABLE QString timeOf(const QDateTime &dateTime) const { return ::timeOf(dateTime); }
    Q_INVOKABLE QString dateTimeOf(const QDateTime &dateTime) const { return ::dateTimeOf(dateTime); }
    Q_INVOKABLE QDateTime now() const { return QDateTime::currentDateTime(); }
};
