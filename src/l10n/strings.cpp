/*
 * Keeps the process-wide language code and translates screen texts by looking them up in a hash
 * built from that language's table. Tr offers the same lookup to QML. Setting the code notifies
 * nobody, so Tr::refresh has to follow it for bindings to re-evaluate.
 */
#include "strings.h"

#include <QHash>
#include <algorithm>

namespace Strings {

// Defined with the tables.
const QList<QPair<QString, QString>> &farsiTable();
const QList<QPair<QString, QString>> &arabicTable();

namespace {

QString &localeStorage()
{
    // Created on first use, so it is ready even for a caller that runs during static
    // initialisation.
    static QString code = QStringLiteral("en");
    return code;
}

const QHash<QString, QString> &lookupFor(const QString &code)
{
    static const auto build = [](const QList<QPair<QString, QString>> &rows) {
        QHash<QString, QString> hash;
        hash.reserve(rows.size());
        for (const auto &[key, value] : rows)
            hash.insert(key, value);
        return hash;
    };
    // Both hashes are built on the first call, whichever language is asked for, and then kept. If
    // a table repeats a key, its later row wins.
    static const QHash<QString, QString> fa = build(farsiTable());
    static const QHash<QString, QString> ar = build(arabicTable());
    static const QHash<QString, QString> none;
    if (code == QLatin1String("fa"))
        return fa;
    if (code == QLatin1String("ar"))
        return ar;
    return none;
}

} // namespace

const QList<Language> &supportedLanguages()
{
    static const QList<Language> languages{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("fa"), QStringLiteral("فارسی")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
    };
    return languages;
}

bool isSupported(const QString &code)
{
    const QList<Language> &languages = supportedLanguages();
    return std::any_of(languages.begin(), languages.end(),
                       [&code](const Language &language) { return language.code == code; });
}

bool isRightToLeft(const QString &code)
{
    return code == QLatin1String("fa") || code == QLatin1String("ar");
}

QString currentLocale()
{
    return localeStorage();
}

void setCurrentLocale(const QString &code)
{
    // Stored unchecked; with a code that has no table, t() returns texts unchanged.
    localeStorage() = code;
}

const QList<QPair<QString, QString>> &table(const QString &code)
{
    static const QList<QPair<QString, QString>> none;
    if (code == QLatin1String("fa"))
        return farsiTable();
    if (code == QLatin1String("ar"))
        return arabicTable();
    return none;
}

QString t(const QString &text)
{
    const QString &code = localeStorage();
    if (code == QLatin1String("en"))
        return text;
    return lookupFor(code).value(text, text);
}

} // namespace Strings

Tr::Tr(QObject *parent)
    : QObject(parent)
{}

// The number is ignored here; passing the revision makes the QML binding depend on it.
QString Tr::t(const QString &text, int) const
{
    return Strings::t(text);
}

void Tr::refresh()
{
    // Raised before the signal, so bindings that re-read it see the new value.
    ++_revision;
    Q_EMIT revisionChanged();
}
