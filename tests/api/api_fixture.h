#pragma once

#include "api/api_client.h"
#include "api/api_exception.h"
#include "config/app_config.h"
#include "support/fake_back_office.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace testsupport {

// Settings in a temporary folder pointing at a fake back office, and a client over them with a
// short deadline.
struct ApiFixture
{
    QTemporaryDir dir;
    FakeBackOffice server;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<ApiClient> client;

    explicit ApiFixture(std::chrono::milliseconds timeout = std::chrono::milliseconds(400))
    {
        Brand brand;
        brand.id = QStringLiteral("olvento");
        brand.displayName = QStringLiteral("Olvento");
        brand.defaultApiBaseUrl = QStringLiteral("https://backoffice.invalid");
        config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
        config->setApiBaseUrl(server.baseUrl());
        client = std::make_unique<ApiClient>(*config, timeout);
    }

    QString settingsText() const
    {
        QFile file(config->settingsPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The thrown exception as E, when it was one.
template<typename E, typename T> std::optional<E> errorAs(const Outcome<T> &outcome)
{
    if (!outcome.error)
        return std::nullopt;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace testsupport
