#include "app_root.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(OlventoPlugin)

AppRoot::AppRoot() = default;
AppRoot::~AppRoot() = default;

bool AppRoot::start()
{
    Brand brand;
    try {
        brand = BrandRegistry::load().resolve();
        QGuiApplication::setApplicationName(brand.id);
        QGuiApplication::setOrganizationName(brand.displayName);
        QGuiApplication::setApplicationDisplayName(brand.displayName);
        _config = AppConfig::load(brand);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Start-up stopped: %s\n", error.what());
        return false;
    }

    QQuickStyle::setStyle(QStringLiteral("Material"));
    _engine = std::make_unique<QQmlApplicationEngine>();
    _engine->setInitialProperties({
        {QStringLiteral("brandName"), brand.displayName},
        {QStringLiteral("brandPrimary"), brand.primaryColor},
    });
    _engine->load(QUrl(QStringLiteral("qrc:/Olvento/Main.qml")));
    return !_engine->rootObjects().isEmpty();
}
