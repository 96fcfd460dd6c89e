#pragma once

#include "brand/brand.h"
#include "config/app_config.h"

#include <QQmlApplicationEngine>
#include <QString>
#include <memory>

// The root of the terminal: picks the brand, opens the settings and starts the screens.
class AppRoot
{
public:
    AppRoot();
    ~AppRoot();

    // Runs start-up. A brand file or settings file that cannot be used stops it with a message.
    bool start();

private:
    std::unique_ptr<AppConfig> _config;
    std::unique_ptr<QQmlApplicationEngine> _engine;
};
