/*
 * Gathers what support needs to know about an installation and turns it into one plain text.
 * collect() fills a Facts from the settings file, the system and the log, and text() only lays it
 * out. Secrets are hidden while the settings are read, so Facts already holds the masked values.
 * The revision is the one piece handed in from outside: setRevision() has to run before collect(),
 * or text() prints "unknown".
 */
#include "diagnostics.h"

#include "config/app_paths.h"
#include "logging.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QUrl>
#include <QtGlobal>

namespace {

QString &storedRevision()
{
    static QString revision;
    return revision;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString Diagnostics::text(const Facts &facts)
{
    QStringList lines;
    lines << QStringLiteral("Version: %1").arg(facts.version)
          << QStringLiteral("Revision: %1").arg(facts.revision.isEmpty() ? QStringLiteral("unknown") : facts.revision)
          << QStringLiteral("Platform: %1").arg(facts.platform)
          << QStringLiteral("Settings file: %1").arg(native(facts.settingsFile))
          << QStringLiteral("Journal folder: %1").arg(native(facts.journalFolder))
          << QStringLiteral("Log folder: %1").arg(native(facts.logFolder)) << QString()
          << QStringLiteral("Settings:");
    if (facts.settings.isEmpty())
        lines << QStringLiteral("  (none stored)");
    // Both values go into one arg() call, so a "%2" inside a key is printed as it stands and not
    // replaced by the value.
    for (const auto &[key, value] : facts.settings)
        lines << QStringLiteral("  %1 = %2").arg(key, value);
    // Counts the lines really present, which can be fewer than collect() asked for.
    lines << QString() << QStringLiteral("Last %1 log lines:").arg(facts.logLines.size());
    lines += facts.logLines;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool Diagnostics::isSecret(const QString &key)
{
    // Rather too much hidden than one secret shown; "pin" only as a word of its own ("storePin",
    // "card.pin"), not inside "shipping".
    static const QRegularExpression secret(
        QStringLiteral("(?i:pass|pwd|token|secret|credential|api.?key)|(?:^|[._/-])(?i:pin)(?:$|[._/A-Z-])"
                       "|Pin(?:$|[._/A-Z-])"));
    // A match anywhere in the key is enough: "compass" is hidden because it contains "pass", and
    // "PinCode" because a capital follows "Pin".
    return secret.match(key).hasMatch();
}

QString Diagnostics::shownValue(const QString &key, const QString &value)
{
    if (isSecret(key))
        return QStringLiteral("(not shown)");
    const QUrl url(value, QUrl::StrictMode);
    // The scheme is required because ordinary text, such as a relative path, also parses as a
    // valid URL. Only the user info is dropped; scheme, host and path stay readable.
    if (url.isValid() && !url.scheme().isEmpty() && !url.userInfo().isEmpty()) {
        QUrl shown = url;
        shown.setUserInfo(QString());
        return shown.toString();
    }
    return value;
}

QList<QPair<QString, QString>> Diagnostics::readSettings(const QString &path)
{
    QList<QPair<QString, QString>> settings;
    const QSettings file(path, QSettings::IniFormat);
    QStringList keys = file.allKeys();
    // Sorted by key, so the texts of two machines can be compared line by line.
    keys.sort();
    for (const QString &key : keys) {
        const QVariant value = file.value(key);
        // Window geometry and the like are stored as binary: their kind says enough.
        const QString text = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QStringList
            ? value.toStringList().join(QStringLiteral(", "))
            : QStringLiteral("(%1)").arg(QString::fromLatin1(value.typeName()));
        settings.append({key, shownValue(key, text)});
    }
    return settings;
}

QString Diagnostics::platform()
{
    return QStringLiteral("%1, %2 %3, %4, Qt %5")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion()));
}

void Diagnostics::setRevision(const QString &revision)
{
    storedRevision() = revision;
}

QString Diagnostics::revision()
{
    return storedRevision();
}

Diagnostics::Facts Diagnostics::collect(const QString &settingsFile)
{
    Facts facts;
    facts.version = QStringLiteral(POS_VERSION);
    facts.revision = revision();
    facts.platform = platform();
    facts.settingsFile = settingsFile;
    facts.settings = readSettings(settingsFile);
    const QString logFile = Logging::filePath();
    // The file in use decides the folder; the default counts only while no log file is set.
    facts.logFolder = logFile.isEmpty() ? Logging::defaultFolder() : QFileInfo(logFile).absolutePath();
    facts.journalFolder = AppPaths::journalFolder();
    facts.logLines = Logging::lastLines(logLineCount);
    return facts;
}
