#pragma once

#include "brand/brand.h"
#include "config/app_config.h"

#include <QLoggingCategory>
#include <QObject>
#include <QQmlApplicationEngine>
#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>

// The screens' own warnings (binding loops, script errors, values that cannot be assigned), with the
// QML file and line they come from.
Q_DECLARE_LOGGING_CATEGORY(lcScreens)

class AppState;
class Theme;
class Tr;
class QQuickWindow;
class WindowPlacementKeeper;

// The root of the terminal: picks the brand, opens the settings, builds the one application state
// and starts the screens. It keeps the language-dependent parts of the toolkit (Qt's own texts, the
// layout direction, the font) in step with the language setting.
class AppRoot : public QObject
{
    Q_OBJECT

public:
    // settingsPath: where the settings file lives; the platform's per-user location when not given.
    explicit AppRoot(std::optional<QString> settingsPath = std::nullopt, QObject *parent = nullptr);
    ~AppRoot() override;

    // What the command line asks of this run, set before start(): the demo session in place of the
    // sign-in screen, and a language that is not stored.
    struct RunChoices
    {
        bool demo = false;
        std::optional<QString> localeCode;
    };
    void setRunChoices(RunChoices choices) { _choices = std::move(choices); }

    // Runs start-up. A brand file or settings file that cannot be used stops it; the reason is in
    // startupError().
    bool start();
    QString startupError() const { return _startupError; }

    AppState *state() const { return _state.get(); }
    AppConfig *config() const { return _config.get(); }
    Theme *theme() const { return _theme.get(); }
    Tr *tr() const { return _tr.get(); }
    QQmlApplicationEngine *engine() const { return _engine.get(); }
    QQuickWindow *window() const;

private:
    void _applyLanguage();
    void _loadQtTranslations(const QString &localeCode);

    std::optional<QString> _settingsPath;
    RunChoices _choices;
    QString _startupError;
    QString _appliedLocale;
    std::unique_ptr<AppConfig> _config;
    std::unique_ptr<AppState> _state;
    std::unique_ptr<Theme> _theme;
    std::unique_ptr<Tr> _tr;
    std::vector<std::unique_ptr<QTranslator>> _translators;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    std::unique_ptr<WindowPlacementKeeper> _placement;
};
