#pragma once

#include "brand/brand.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

// Raised when the settings file cannot be read or a change cannot be written to it.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
    QString message() const { return QString::fromStdString(what()); }
};

// Trims, adds "https://" when no scheme is named and drops every trailing "/".
QString normalizeBaseUrl(const QString &text);
// Turns whatever the operator typed into "ws://host:port": web and secure schemes become "ws://",
// "localhost" becomes 127.0.0.1, the port defaults to 5000, and path, query and fragment go.
QString normalizeAgentUrl(const QString &text);

// The terminal's persisted settings: server address, organisation, store, agent address and
// language. Nothing is cached: every getter reads the store, so a write is seen everywhere at once.
class AppConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Brand brand READ brand CONSTANT)
    Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed)
    Q_PROPERTY(QString apiBaseUrl READ apiBaseUrl NOTIFY changed)
    Q_PROPERTY(bool apiBaseUrlOverridden READ apiBaseUrlOverridden NOTIFY changed)
    Q_PROPERTY(QString buildDefaultApiBaseUrl READ buildDefaultApiBaseUrl CONSTANT)
    Q_PROPERTY(QString tenancyName READ tenancyName NOTIFY changed)
    Q_PROPERTY(QString storeId READ storeId NOTIFY changed)
    Q_PROPERTY(QString agentUrl READ agentUrl NOTIFY changed)
    Q_PROPERTY(QString defaultAgentUrl READ defaultAgentUrl CONSTANT)

public:
    static constexpr auto localeKey = "cfg.locale";
    static constexpr auto apiBaseUrlKey = "cfg.apiBaseUrl";
    static constexpr auto tenancyNameKey = "cfg.tenancyName";
    static constexpr auto storeIdKey = "cfg.storeId";
    static constexpr auto agentUrlKey = "cfg.agentUrl";

    // Opens the settings file at the platform's per-user location. Throws SettingsError when it
    // exists but cannot be read or parsed.
    static std::unique_ptr<AppConfig> load(const Brand &brand);
    // Same, for a settings file at the given path (tests and tools).
    static std::unique_ptr<AppConfig> open(const Brand &brand, const QString &settingsPath);

    const Brand &brand() const { return _brand; }
    QString settingsPath() const { return _settings->fileName(); }

    QString localeCode() const;
    std::optional<QString> apiBaseUrlOverride() const;
    bool apiBaseUrlOverridden() const;
    QString buildDefaultApiBaseUrl() const;
    QString apiBaseUrl() const;
    QString tenancyName() const;
    QString storeId() const;
    QString agentUrl() const;
    static QString defaultAgentUrl() { return QStringLiteral("ws://127.0.0.1:5000"); }

    // Each setter writes the file and only then notifies. A failed write throws SettingsError,
    // leaves the previous value in place and notifies nobody.
    void setLocaleCode(const QString &code);
    // A language for this run only (the command line's choice): localeCode() answers it while the
    // stored language stays as it is. A language the operator then chooses is stored and replaces it.
    void useLocaleForRun(const QString &code);
    void setApiBaseUrl(const QString &url);
    void setTenancyName(const QString &name);
    void setStoreId(const QString &id);
    void setAgentUrl(const QString &url);

    // For screens, which cannot catch: stores the language and returns "" on success, else the
    // reason the settings could not be written.
    Q_INVOKABLE QString chooseLocale(const QString &code);

Q_SIGNALS:
    void changed();

private:
    AppConfig(Brand brand, std::unique_ptr<QSettings> settings);

    std::optional<QString> _read(const char *key) const;
    // Applies one change (a value, or nothing to remove the key), syncs, and rolls back on failure.
    void _write(const char *key, const std::optional<QString> &value);

    Brand _brand;
    std::unique_ptr<QSettings> _settings;
    std::optional<QString> _localeForRun;
};
