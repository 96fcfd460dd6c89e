#include "app_root.h"

#include "l10n/strings.h"
#include "logging/log_categories.h"
#include "state/app_state.h"
#include "ui/screen_services.h"
#include "ui/task_runner.h"
#include "ui/theme.h"
#include "window_placement.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QQmlError>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QResource>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OlventoPlugin)

Q_LOGGING_CATEGORY(lcScreens, "pos.ui.qml")

namespace {

// The engine would print its warnings without a category; under one of ours they can be switched
// on and off and collected in the field like every other message.
void logScreenWarnings(const QList<QQmlError> &warnings)
{
    for (const QQmlError &warning : warnings) {
        const QByteArray file = warning.url().toString().toUtf8();
        const QMessageLogger logger(file.constData(), warning.line(), nullptr);
        switch (warning.messageType()) {
        case QtDebugMsg:
            logger.debug(lcScreens()).noquote() << warning.toString();
            break;
        case QtInfoMsg:
            logger.info(lcScreens()).noquote() << warning.toString();
            break;
        case QtCriticalMsg:
            logger.critical(lcScreens()).noquote() << warning.toString();
            break;
        case QtWarningMsg:
        case QtFatalMsg:
            logger.warning(lcScreens()).noquote() << warning.toString();
            break;
        }
    }
}

void loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QString fonts[] = {
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), QStringLiteral(":/fonts/Roboto-Regular.ttf"),
        QStringLiteral(":/fonts/Roboto-Medium.ttf"),         QStringLiteral(":/fonts/Roboto-Bold.ttf"),
        QStringLiteral(":/fonts/Roboto-Black.ttf"),
    };
    // Added once the system's fonts are known: a face registered later wins over an installed face
    // of the same family and style. The terminal then draws with its own copies on every counter,
    // whatever the system carries; some systems carry the icon font only as a compressed web font,
    // which took longer to open at the first icon than the rest of the fonts together.
    QFontDatabase::families();
    for (const QString &font : fonts) {
        // The fonts are stored uncompressed, so the font engine reads them where the program holds
        // them: no copy on the heap and nothing to unpack at start. Reading the file is the fallback.
        const QResource resource(font);
        const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                  reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
            : QFontDatabase::addApplicationFont(font);
        if (id < 0)
            qWarning("Font %s could not be loaded", qPrintable(font));
    }
}

} // namespace

AppRoot::AppRoot(std::optional<QString> settingsPath, QObject *parent)
    : QObject(parent)
    , _settingsPath(std::move(settingsPath))
{}

AppRoot::~AppRoot()
{
    // Where the window was left, for the next start; then the screens go first: they hold bindings
    // to the state.
    if (_placement)
        _placement->save();
    _placement.reset();
    _engine.reset();
    if (ScreenServices::current().state == _state.get())
        ScreenServices::provide({});
}

bool AppRoot::start()
{
    Brand brand;
    try {
        brand = BrandRegistry::load().resolve();
        // The per-user settings folder is named after the brand.
        QGuiApplication::setOrganizationName(brand.displayName);
        QGuiApplication::setApplicationName(brand.id);
        QGuiApplication::setApplicationDisplayName(brand.displayName);
        _config = _settingsPath ? AppConfig::open(brand, *_settingsPath) : AppConfig::load(brand);
    } catch (const std::exception &error) {
        _startupError = QString::fromUtf8(error.what());
        return false;
    }
    qCInfo(lcApp).noquote() << "Settings file:" << QDir::toNativeSeparators(_config->settingsPath());
    if (_choices.localeCode)
        _config->useLocaleForRun(*_choices.localeCode);

    _state = std::make_unique<AppState>(*_config);
    _theme = std::make_unique<Theme>(brand);
    _tr = std::make_unique<Tr>();
    // The state applies a new language to the texts first; the toolkit follows.
    connect(_state.get(), &AppState::settingsApplied, this, &AppRoot::_applyLanguage);
    _applyLanguage();

    loadFonts();
    // The style is fixed once per process, before the first screen loads.
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // The screens' singletons hand out this root's objects (one root runs at a time).
    ScreenServices::provide({_state.get(), _config.get(), _theme.get(), _tr.get()});
    // Begun before the first screen loads, so the window opens on the demo and never shows the
    // sign-in screen; the demo's data follow as they load.
    if (_choices.demo) {
        runTask(this, _state->startDemo(), [] {}, [](const QString &failure) {
            qCWarning(lcApp).noquote() << "The demo session could not start:" << failure;
        });
    }
    _engine = std::make_unique<QQmlApplicationEngine>();
    _engine->setOutputWarningsToStandardError(false);
    connect(_engine.get(), &QQmlEngine::warnings, this, &logScreenWarnings);
    // The screens' module lives in the resources at :/Olvento; files in its sub-folders import it
    // by name.
    _engine->addImportPath(QStringLiteral("qrc:/"));
    _engine->load(QUrl(QStringLiteral("qrc:/Olvento/Main.qml")));
    if (_engine->rootObjects().isEmpty()) {
        _startupError = QStringLiteral("The screens could not be loaded");
        return false;
    }
    if (QQuickWindow *shown = window()) {
        _placement = std::make_unique<WindowPlacementKeeper>(shown, _config->settingsPath());
        _placement->restore();
    }
    return true;
}

QQuickWindow *AppRoot::window() const
{
    if (!_engine || _engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(_engine->rootObjects().constFirst());
}

void AppRoot::_applyLanguage()
{
    const QString locale = _config->localeCode();
    if (locale == _appliedLocale)
        return;
    _appliedLocale = locale;
    qCInfo(lcApp).noquote() << "Screens in" << locale;
    const bool rightToLeft = Strings::isRightToLeft(locale);
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    _loadQtTranslations(locale);
    _theme->setRightToLeft(rightToLeft);
    _tr->refresh();
    if (_engine)
        _engine->retranslate();
}

void AppRoot::_loadQtTranslations(const QString &localeCode)
{
    for (const auto &translator : _translators)
        QCoreApplication::removeTranslator(translator.get());
    _translators.clear();
    if (localeCode == QLatin1String("en"))
        return;
    // The toolkit's own texts (dialog buttons, context menus) in the operator's language.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase", "qtdeclarative"}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLocale(localeCode), QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.get());
            _translators.push_back(std::move(translator));
        }
    }
}
