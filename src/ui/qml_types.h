#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The display formats for screens.
class Formats : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString money(double amount) const;
    Q_INVOKABLE QString timeOf(const QDateTime &dateTime) const;
    Q_INVOKABLE QString dateTimeOf(const QDateTime &dateTime) const;
    Q_INVOKABLE QDateTime now() const { return QDateTime::currentDateTime(); }
};

// Registers the screen-side C++ types (view models, enumerations, formats) under the given module.
void registerScreenTypes(const char *uri);
