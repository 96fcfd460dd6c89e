// The settings file as the terminal opens it at start-up, and the server and agent addresses the
// operator types, as they are stored.

#include "fuzz_support.h"

#include "config/app_config.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString typed = QString::fromUtf8(bytes);
    (void)normalizeBaseUrl(typed);
    (void)normalizeAgentUrl(typed);

    static QTemporaryDir folder;
    static quint64 serial = 0;
    // A new name each time: the settings layer caches files by name.
    const QString path = folder.filePath(QStringLiteral("settings-%1.ini").arg(++serial));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(bytes);
    }
    Brand brand;
    brand.id = QStringLiteral("olvento");
    brand.defaultApiBaseUrl = QStringLiteral("https://backoffice.example");
    try {
        const std::unique_ptr<AppConfig> config = AppConfig::open(brand, path);
        (void)config->localeCode();
        (void)config->apiBaseUrl();
        (void)config->apiBaseUrlOverridden();
        (void)config->tenancyName();
        (void)config->storeId();
        (void)config->agentUrl();
    } catch (const SettingsError &error) {
        fuzz::require(!error.message().isEmpty(), "a settings error without a message");
    }
    QFile::remove(path);
    return 0;
}
