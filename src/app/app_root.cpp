#include "app_root.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/qml_types.h"
#include "ui/theme.h"
#include "ui/widgets/panels.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OlventoPlugin)

namespace {

AppRoot *rootOf(QQmlEngine *engine)
{
    return engine->property("appRoot").value<AppRoot *>();
}

template<typename T>
T *cppOwned(T *object)
{
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

void loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QStringList fonts{
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), QStringLiteral(":/fonts/Roboto-Regular.ttf"),
        QStringLiteral(":/fonts/Roboto-Medium.ttf"),         QStringLiteral(":/fonts/Roboto-Bold.ttf"),
        QStringLiteral(":/fonts/Roboto-Black.ttf"),
    };
    for (const QString &font : fonts) {
        if (QFontDatabase::addApplicationFont(font) < 0)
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
    // Screens go first: they hold bindings to the state.
    _engine.reset();
}

void AppRoot::registerQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    constexpr auto uri = "Olvento.Core";
    qmlRegisterSingletonType<AppState>(uri, 1, 0, "App",
                                       [](QQmlEngine *e, QJSEngine *) -> QObject * { return cppOwned(rootOf(e)->state()); });
    qmlRegisterSingletonType<AppConfig>(uri, 1, 0, "Config",
                                        [](QQmlEngine *e, QJSEngine *) -> QObject * { return cppOwned(rootOf(e)->config()); });
    qmlRegisterSingletonType<AgentClient>(uri, 1, 0, "Agent", [](QQmlEngine *e, QJSEngine *) -> QObject * {
        return cppOwned(&rootOf(e)->state()->agent());
    });
    qmlRegisterSingletonType<Cart>(uri, 1, 0, "Basket", [](QQmlEngine *e, QJSEngine *) -> QObject * {
        return cppOwned(&rootOf(e)->state()->cart());
    });
    qmlRegisterSingletonType<Theme>(uri, 1, 0, "Theme",
                                    [](QQmlEngine *e, QJSEngine *) -> QObject * { return cppOwned(rootOf(e)->theme()); });
    qmlRegisterSingletonType<Tr>(uri, 1, 0, "Tr",
                                 [](QQmlEngine *e, QJSEngine *) -> QObject * { return cppOwned(rootOf(e)->tr()); });
    qmlRegisterSingletonType<Panels>(uri, 1, 0, "Panels",
                                     [](QQmlEngine *e, QJSEngine *) -> QObject * { return cppOwned(rootOf(e)->panels()); });
    registerScreenTypes(uri);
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

    _state = std::make_unique<AppState>(*_config);
    _theme = std::make_unique<Theme>(brand);
    _tr = std::make_unique<Tr>();
    _panels = std::make_unique<Panels>();
    connect(_state.get(), &AppState::changed, this, &AppRoot::_onStateChanged);
    _onStateChanged();

    loadFonts();
    // The style is fixed once per process, before the first screen loads.
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    registerQmlTypes();
    _engine = std::make_unique<QQmlApplicationEngine>();
    _engine->setProperty("appRoot", QVariant::fromValue(this));
    _engine->load(QUrl(QStringLiteral("qrc:/Olvento/Main.qml")));
    if (_engine->rootObjects().isEmpty()) {
        _startupError = QStringLiteral("The screens could not be loaded");
        return false;
    }
    return true;
}

QQuickWindow *AppRoot::window() const
{
    if (!_engine || _engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(_engine->rootObjects().constFirst());
}

void AppRoot::_onStateChanged()
{
    const QString locale = _config->localeCode();
    if (locale == _appliedLocale)
        return;
    _appliedLocale = locale;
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
