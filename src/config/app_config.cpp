/*
 * Keeps the terminal's settings in an INI file and falls back to brand or built-in defaults for
 * keys not stored. Getters go through _read() and setters through _write(), which syncs to disk
 * and throws on failure, so a setter emits changed() only after a successful write. The language
 * has one more layer: a choice for this run lives in memory and hides the stored one until a new
 * language is stored. The two free functions bring typed addresses into one form before
 * setApiBaseUrl() and setAgentUrl() store them.
 */
#include "app_config.h"

#include "config/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

QString normalizeBaseUrl(const QString &text)
{
    QString url = text.trimmed();
    if (url.isEmpty())
        return url;
    if (!url.contains(QLatin1String("://")))
        url.prepend(QLatin1String("https://"));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString normalizeAgentUrl(const QString &text)
{
    QString url = text.trimmed();
    if (url.isEmpty())
        return url;
    static const QRegularExpression webScheme(QStringLiteral("^https?://"));
    static const QRegularExpression secureScheme(QStringLiteral("^wss://"));
    url.replace(webScheme, QStringLiteral("ws://"));
    url.replace(secureScheme, QStringLiteral("ws://"));
    if (!url.startsWith(QLatin1String("ws://")))
        url.prepend(QLatin1String("ws://"));

    // Text that does not parse, or names no host, goes back with just its scheme changed; it is
    // not rejected.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return url;
    QString host = parsed.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("127.0.0.1");
    if (parsed.host().contains(QLatin1Char(':')))
        host = QLatin1Char('[') + parsed.host() + QLatin1Char(']');
    return QStringLiteral("ws://%1:%2").arg(host).arg(parsed.port(5000));
}

namespace {

QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("access denied");
    case QSettings::FormatError:
        return QStringLiteral("the file is not a valid settings file");
    case QSettings::NoError:
        break;
    }
    return QString();
}

} // namespace

AppConfig::AppConfig(Brand brand, std::unique_ptr<QSettings> settings)
    : _brand(std::move(brand))
    , _settings(std::move(settings))
{}

std::unique_ptr<AppConfig> AppConfig::load(const Brand &brand)
{
    return open(brand, AppPaths::settingsFile());
}

std::unique_ptr<AppConfig> AppConfig::open(const Brand &brand, const QString &settingsPath)
{
    const QFileInfo info(settingsPath);
    // A file that does not exist yet passes, and the getters then answer their defaults.
    if (info.exists() && (!info.isFile() || !info.isReadable()))
        throw SettingsError(QStringLiteral("Settings file %1 cannot be read").arg(settingsPath));
    auto settings = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("Settings file %1 cannot be read: %2")
                                .arg(settingsPath, statusText(settings->status())));
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<AppConfig>(new AppConfig(brand, std::move(settings)));
}

std::optional<QString> AppConfig::_read(const char *key) const
{
    const QVariant value = _settings->value(QLatin1String(key));
    // Tells an absent key from an empty value: a stored empty name is returned as it is, and the
    // caller's default is not used.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void AppConfig::_write(const char *key, const std::optional<QString> &value)
{
    const QString name = QLatin1String(key);
    const QVariant previous = _settings->value(name);
    if (value)
        _settings->setValue(name, *value);
    else
        _settings->remove(name);
    // setValue() and remove() change just the copy in memory; syncing now makes status() tell
    // whether the file took the change.
    _settings->sync();
    if (_settings->status() == QSettings::NoError)
        return;

    const QString reason = statusText(_settings->status());
    // Put the old value back so the terminal keeps running on what is actually stored.
    if (previous.isValid())
        _settings->setValue(name, previous);
    else
        _settings->remove(name);
    throw SettingsError(QStringLiteral("Settings file %1 cannot be written: %2").arg(settingsPath(), reason));
}

QString AppConfig::localeCode() const
{
    if (_localeForRun)
        return *_localeForRun;
    return _read(localeKey).value_or(QStringLiteral("en"));
}

std::optional<QString> AppConfig::apiBaseUrlOverride() const
{
    return _read(apiBaseUrlKey);
}

bool AppConfig::apiBaseUrlOverridden() const
{
    const auto override = apiBaseUrlOverride();
    return override && !override->isEmpty();
}

QString AppConfig::buildDefaultApiBaseUrl() const
{
    return normalizeBaseUrl(_brand.defaultApiBaseUrl);
}

QString AppConfig::apiBaseUrl() const
{
    const auto override = apiBaseUrlOverride();
    // Here, unlike in tenancyName(), an empty stored value counts as none.
    if (override && !override->isEmpty())
        return *override;
    return buildDefaultApiBaseUrl();
}

QString AppConfig::tenancyName() const
{
    return _read(tenancyNameKey).value_or(_brand.defaultTenancyName);
}

QString AppConfig::storeId() const
{
    return _read(storeIdKey).value_or(QString());
}

QString AppConfig::agentUrl() const
{
    return _read(agentUrlKey).value_or(defaultAgentUrl());
}

void AppConfig::setLocaleCode(const QString &code)
{
    _write(localeKey, code);
    // Comes after the write: if that throws, the language for this run stays in force.
    _localeForRun.reset();
    Q_EMIT changed();
}

void AppConfig::useLocaleForRun(const QString &code)
{
    _localeForRun = code;
    Q_EMIT changed();
}

void AppConfig::setApiBaseUrl(const QString &url)
{
    std::optional<QString> stored;
    if (!url.trimmed().isEmpty()) {
        const QString normalized = normalizeBaseUrl(url);
        // An address equal to the brand's default is stored as no override, like a blank one, so
        // apiBaseUrlOverridden() answers false and the brand's default keeps applying.
        if (normalized != buildDefaultApiBaseUrl())
            stored = normalized;
    }
    _write(apiBaseUrlKey, stored);
    Q_EMIT changed();
}

void AppConfig::setTenancyName(const QString &name)
{
    _write(tenancyNameKey, name.trimmed());
    Q_EMIT changed();
}

void AppConfig::setStoreId(const QString &id)
{
    _write(storeIdKey, id.trimmed());
    Q_EMIT changed();
}

void AppConfig::setAgentUrl(const QString &url)
{
    _write(agentUrlKey, url.trimmed().isEmpty() ? QString() : normalizeAgentUrl(url));
    Q_EMIT changed();
}

QString AppConfig::chooseLocale(const QString &code)
{
    // Just SettingsError is turned into text; on success setLocaleCode() has already emitted
    // changed().
    try {
        setLocaleCode(code);
    } catch (const SettingsError &error) {
        return error.message();
    }
    return QString();
}
