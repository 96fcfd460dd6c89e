#include "app/app_root.h"
#include "app/console.h"
#include "app/crash_report.h"
#include "app/diagnostics.h"
#include "app/graphics.h"
#include "app/logging.h"
#include "app/screen_log.h"
#include "app/start_options.h"
#include "build_id.h"
#include "logging/log_categories.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The root and its window with one graphics interface; when that one fails while the window is
// being shown, the root is taken down and made again with the next. Nothing has been sold by then,
// and the journal is closed and reopened with the root.
class Terminal
{
public:
    Terminal(QList<Graphics::Backend> candidates, std::optional<QString> settingsFile, AppRoot::RunChoices choices)
        : _candidates(std::move(candidates)), _settingsFile(std::move(settingsFile)), _choices(std::move(choices))
    {}

    bool start(Graphics::Backend backend)
    {
        _backend = backend;
        QQuickWindow::setGraphicsApi(Graphics::apiOf(backend));
        qCInfo(lcApp).noquote() << "Drawing with" << Graphics::nameOf(backend);
        _root = std::make_unique<AppRoot>(_settingsFile);
        _root->setRunChoices(_choices);
        if (!_root->start())
            return false;
        if (QQuickWindow *window = _root->window()) {
            // Connected, the failure is ours to handle: Qt would otherwise stop the program.
            QObject::connect(window, &QQuickWindow::sceneGraphError, window,
                             [this](QQuickWindow::SceneGraphError, const QString &message) { _failed(message); });
        }
        logFirstScreen(_root->window());
        CrashReport::announce(_root->window());
        return true;
    }

    QString startupError() const { return _root ? _root->startupError() : QString(); }

private:
    void _failed(const QString &message)
    {
        qCCritical(lcApp).noquote() << "Graphics" << Graphics::nameOf(_backend) << "could not start:" << message;
        const std::optional<Graphics::Backend> next = Graphics::next(_candidates, _backend);
        if (!next) {
            QCoreApplication::exit(1);
            return;
        }
        // Not from inside the window's own signal: the window goes with the root.
        QTimer::singleShot(0, [this, backend = *next] {
            _root.reset();
            if (!start(backend)) {
                qCritical("Start-up stopped: %s", qPrintable(startupError()));
                QCoreApplication::exit(1);
            }
        });
    }

    QList<Graphics::Backend> _candidates;
    std::optional<QString> _settingsFile;
    AppRoot::RunChoices _choices;
    Graphics::Backend _backend = Graphics::Backend::Software;
    std::unique_ptr<AppRoot> _root;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The version and the source revision it was built from, for support and the settings screen
    // (Qt.application.version in QML).
    const QString build = QStringLiteral(POS_BUILD_ID);
    QGuiApplication::setApplicationVersion(build.isEmpty() ? QStringLiteral(POS_VERSION)
                                                           : QStringLiteral(POS_VERSION " (%1)").arg(build));
    Diagnostics::setRevision(build);
    // Ties the window to the installed desktop entry and icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(POS_APPLICATION_ID));
    CrashReport::install(QGuiApplication::applicationVersion());
    qCInfo(lcApp).noquote() << "Version" << QGuiApplication::applicationVersion();

    const StartOptions options = parseStartOptions(QCoreApplication::arguments());
    if (options.showHelp || options.showVersion || !options.error.isEmpty()) {
        // A command line that cannot be used is told on the error output, with the help after it.
        Console::useStartersConsole();
        const QString text = !options.error.isEmpty() ? options.error + QStringLiteral("\n\n") + options.helpText
                             : options.showHelp      ? options.helpText
                                                     : QGuiApplication::applicationVersion() + QLatin1Char('\n');
        std::fputs(qPrintable(text), options.error.isEmpty() ? stdout : stderr);
        std::fflush(options.error.isEmpty() ? stdout : stderr);
        if (!options.error.isEmpty()) {
            Logging::writeToFile(Logging::defaultFolder(), QStringLiteral(POS_EXECUTABLE_NAME));
            qCCritical(lcApp).noquote() << options.error;
        }
        return options.error.isEmpty() ? 0 : 2;
    }

    const Graphics::Environment environment = Graphics::currentEnvironment();
    const QList<Graphics::Backend> candidates = Graphics::candidates(options.graphics, environment);
    const Graphics::Backend backend = Graphics::choose(candidates, [](Graphics::Backend candidate) {
        const bool starts = Graphics::starts(candidate);
        if (!starts)
            qCWarning(lcApp).noquote() << "Graphics" << Graphics::nameOf(candidate) << "is not available here";
        return starts;
    });

    Terminal terminal(candidates, options.settingsFile, {options.demo, options.localeCode});
    const bool started = terminal.start(backend);
    // The brand has named the application by now, so the log goes into its own data folder, and
    // starts with the lines kept since the program began.
    const QString logPath = Logging::writeToFile(Logging::defaultFolder(), QStringLiteral(POS_EXECUTABLE_NAME));
    if (!started) {
        qCritical("Start-up stopped: %s", qPrintable(terminal.startupError()));
        return 1;
    }
    qCInfo(lcApp).noquote() << "Log file:" << QDir::toNativeSeparators(logPath);
    return QGuiApplication::exec();
}
