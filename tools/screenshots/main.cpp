// Renders chosen screens of the terminal to PNG files for people to look at: every screen in
// English and Farsi, at a narrow and two wide window sizes. It asserts nothing.
//
//   screenshots [--out <folder>] [--only <name-part>]
//
// Run it under a real X server (xvfb-run): offscreen rendering drops the backgrounds of elevated
// Material controls.

#include "app/app_root.h"
#include "state/app_state.h"

#include <QCommandLineParser>
#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

void settle(int milliseconds = 450)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Finds an object of the screens by objectName: items by the visual tree, and the plain objects
// (models, popups) declared inside them.
QObject *find(QQuickWindow *window, const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    QList<QQuickItem *> queue{window->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == wanted)
            return item;
        if (QObject *child = item->findChild<QObject *>(wanted, Qt::FindDirectChildrenOnly))
            return child;
        queue.append(item->childItems());
    }
    return nullptr;
}

QCoro::Task<void> startDemo(AppState *state)
{
    co_await state->startDemo();
}

struct Screen
{
    QString name;
    // Brings the terminal to the screen from a fresh sign-in screen.
    std::function<void(AppRoot &)> open;
};

void inSession(AppRoot &root)
{
    if (root.state()->mode() == SessionMode::signedOut)
        QCoro::waitFor(startDemo(root.state()));
    settle(200);
}

void showTab(AppRoot &root, int index)
{
    inSession(root);
    if (QObject *tab = find(root.window(), "shellTab"))
        tab->setProperty("index", index);
}

QList<Screen> screens()
{
    return {
        {QStringLiteral("login"), [](AppRoot &) {}},
        {QStringLiteral("login-server-dialog"),
         [](AppRoot &root) {
             if (QObject *page = find(root.window(), "loginPage"))
                 QMetaObject::invokeMethod(page, "openServerDialog");
         }},
        {QStringLiteral("shell-menu"), [](AppRoot &root) { showTab(root, 0); }},
        {QStringLiteral("shell-orders"), [](AppRoot &root) { showTab(root, 1); }},
        {QStringLiteral("shell-tables"), [](AppRoot &root) { showTab(root, 2); }},
        {QStringLiteral("shell-management"), [](AppRoot &root) { showTab(root, 3); }},
        {QStringLiteral("shell-operator-menu"),
         [](AppRoot &root) {
             showTab(root, 0);
             if (QObject *menu = find(root.window(), "operatorMenu"))
                 QMetaObject::invokeMethod(menu, "open");
         }},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("folder"),
                      QStringLiteral("screenshots")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Only screens whose name contains this."),
                      QStringLiteral("name")});
    parser.process(app);

    const QDir out(parser.value(QStringLiteral("out")));
    if (!QDir().mkpath(out.path())) {
        qCritical("Cannot create %s", qPrintable(out.path()));
        return 1;
    }

    const QList<QSize> sizes{{480, 860}, {800, 600}, {1920, 1080}};
    int written = 0;
    for (const Screen &screen : screens()) {
        if (parser.isSet(QStringLiteral("only")) && !screen.name.contains(parser.value(QStringLiteral("only"))))
            continue;
        for (const char *locale : {"en", "fa"}) {
            for (const QSize &size : sizes) {
                // A fresh terminal for every picture: no state leaks from one screen to the next.
                QTemporaryDir settingsDir;
                AppRoot root(settingsDir.filePath(QStringLiteral("settings.ini")));
                if (!root.start()) {
                    qCritical("Start-up failed: %s", qPrintable(root.startupError()));
                    return 1;
                }
                root.config()->setAgentUrl(QString()); // no agent here: show it switched off
                root.config()->setLocaleCode(QString::fromLatin1(locale));
                QQuickWindow *window = root.window();
                window->resize(size);
                window->show();
                settle(250);
                screen.open(root);
                settle();
                const QString file = out.filePath(QStringLiteral("%1-%2-%3x%4.png")
                                                      .arg(screen.name, QString::fromLatin1(locale))
                                                      .arg(size.width())
                                                      .arg(size.height()));
                if (!window->grabWindow().save(file)) {
                    qCritical("Cannot write %s", qPrintable(file));
                    return 1;
                }
                ++written;
            }
        }
    }
    qInfo("%d screenshots in %s", written, qPrintable(out.absolutePath()));
    return 0;
}
