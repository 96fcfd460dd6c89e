#include "app/app_root.h"
#include "app/crash_report.h"
#include "app/screen_log.h"
#include "build_id.h"
#include "logging/log_categories.h"

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The version and the source revision it was built from, for support and the settings screen
    // (Qt.application.version in QML).
    const QString build = QStringLiteral(POS_BUILD_ID);
    QGuiApplication::setApplicationVersion(build.isEmpty() ? QStringLiteral(POS_VERSION)
                                                           : QStringLiteral(POS_VERSION " (%1)").arg(build));
    // Ties the window to the installed desktop entry and icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(POS_APPLICATION_ID));
    CrashReport::install(QGuiApplication::applicationVersion());
    qCInfo(lcApp).noquote() << "Version" << QGuiApplication::applicationVersion();
    // Without a screen (offscreen, remote checks) there is no graphics driver to draw with.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    AppRoot root;
    if (!root.start()) {
        qCritical("Start-up stopped: %s", qPrintable(root.startupError()));
        return 1;
    }
    logFirstScreen(root.window());
    CrashReport::announce(root.window());
    return QGuiApplication::exec();
}
