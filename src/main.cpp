#include "app/app_root.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    AppRoot root;
    if (!root.start()) {
        qCritical("Start-up stopped: %s", qPrintable(root.startupError()));
        return 1;
    }
    return QGuiApplication::exec();
}
