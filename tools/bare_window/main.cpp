// The yardstick for the terminal's start-up: a bare Qt Quick Controls window in the Material style,
// the size of the terminal's, with one label. It says "First frame drawn" on standard error when its
// first frame is on screen, as the terminal says "Sign-in screen shown", so scripts/perf can time
// both the same way.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Drawn the way the terminal draws without a screen.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "import QtQuick.Controls.Material\n"
                    "ApplicationWindow {\n"
                    "    width: 1280; height: 800; visible: true\n"
                    "    Label { anchors.centerIn: parent; text: \"Sign in\" }\n"
                    "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::fputs("First frame drawn\n", stderr);
            std::fflush(stderr);
        },
        Qt::SingleShotConnection);
    window->update();
    return QGuiApplication::exec();
}
