#pragma once

// The terminal's settings for tests that build the application state themselves, kept in the
// test's own settings file so nothing reaches the user's.

#include "config/app_config.h"

#include <QString>
#include <memory>

namespace testsupport {

// Settings of the house brand, with a back office nobody answers and no local agent.
inline std::unique_ptr<AppConfig> offlineConfig(const QString &settingsPath)
{
    Brand brand;
    brand.id = QStringLiteral("olvento");
    brand.displayName = QStringLiteral("Olvento POS");
    brand.defaultApiBaseUrl = QStringLiteral("https://backoffice.invalid");
    std::unique_ptr<AppConfig> config = AppConfig::open(brand, settingsPath);
    config->setAgentUrl(QString());
    return config;
}

} // namespace testsupport
