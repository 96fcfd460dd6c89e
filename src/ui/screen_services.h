#pragma once

#include "agent/agent_client.h"
#include "brand/brand.h"
#include "config/app_config.h"
#include "domain/cart.h"
#include "domain/models.h"
#include "l10n/strings.h"
#include "state/app_state.h"
#include "state/session_data.h"
#include "theme.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQmlIntegration/qqmlintegration.h>

// The objects every screen shares for the whole run. The root hands them over before its engine
// loads the first screen; the singletons below then give QML those very objects. Screens see the
// lower layers only through the types declared in this file and the view models of their area.
struct ScreenServices
{
    AppState *state = nullptr;
    AppConfig *config = nullptr;
    Theme *theme = nullptr;
    Tr *tr = nullptr;

    // Set by the root before it loads; cleared (all null) when it goes away.
    static void provide(const ScreenServices &services);
    static const ScreenServices &current();
};

namespace ScreenServicesDetail {
// The object handed to an engine: owned by the root, never by the engine.
template<typename T>
T *shared(QJSEngine *engine, T *object)
{
    if (!object) {
        engine->throwError(QStringLiteral("The screens were loaded before the root provided its objects"));
        return nullptr;
    }
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
} // namespace ScreenServicesDetail

// The application state: session, loaded data and the operator's commands.
struct AppStateForeign
{
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

public:
    static AppState *create(QQmlEngine *, QJSEngine *engine)
    {
        return ScreenServicesDetail::shared(engine, ScreenServices::current().state);
    }
};

// The loaded data of the session, read-only for screens.
struct SessionDataForeign
{
    Q_GADGET
    QML_FOREIGN(SessionData)
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON

public:
    static SessionData *create(QQmlEngine *, QJSEngine *engine)
    {
        AppState *state = ScreenServices::current().state;
        return ScreenServicesDetail::shared(engine, state ? &state->data() : nullptr);
    }
};

// The terminal's order journal: what waits to be sent or needs the operator, read-only for screens.
struct OrderJournalForeign
{
    Q_GADGET
    QML_FOREIGN(OrderJournal)
    QML_NAMED_ELEMENT(Journal)
    QML_SINGLETON

public:
    static OrderJournal *create(QQmlEngine *, QJSEngine *engine)
    {
        AppState *state = ScreenServices::current().state;
        return ScreenServicesDetail::shared(engine, state ? &state->journal() : nullptr);
    }
};

struct AppConfigForeign
{
    Q_GADGET
    QML_FOREIGN(AppConfig)
    QML_NAMED_ELEMENT(Config)
    QML_SINGLETON

public:
    static AppConfig *create(QQmlEngine *, QJSEngine *engine)
    {
        return ScreenServicesDetail::shared(engine, ScreenServices::current().config);
    }
};

struct AgentClientForeign
{
    Q_GADGET
    QML_FOREIGN(AgentClient)
    QML_NAMED_ELEMENT(Agent)
    QML_SINGLETON

public:
    static AgentClient *create(QQmlEngine *, QJSEngine *engine)
    {
        AppState *state = ScreenServices::current().state;
        return ScreenServicesDetail::shared(engine, state ? &state->agent() : nullptr);
    }
};

struct CartForeign
{
    Q_GADGET
    QML_FOREIGN(Cart)
    QML_NAMED_ELEMENT(Basket)
    QML_SINGLETON

public:
    static Cart *create(QQmlEngine *, QJSEngine *engine)
    {
        AppState *state = ScreenServices::current().state;
        return ScreenServicesDetail::shared(engine, state ? &state->cart() : nullptr);
    }
};

struct ThemeForeign
{
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    static Theme *create(QQmlEngine *, QJSEngine *engine)
    {
        return ScreenServicesDetail::shared(engine, ScreenServices::current().theme);
    }
};

struct TrForeign
{
    Q_GADGET
    QML_FOREIGN(Tr)
    QML_NAMED_ELEMENT(Tr)
    QML_SINGLETON

public:
    static Tr *create(QQmlEngine *, QJSEngine *engine)
    {
        return ScreenServicesDetail::shared(engine, ScreenServices::current().tr);
    }
};

// The brand as a value: Config.brand.displayName and the like.
struct BrandForeign
{
    Q_GADGET
    QML_FOREIGN(Brand)
    QML_VALUE_TYPE(brand)
    QML_UNCREATABLE("Brands come from the brand file")
};

// The lower layers' enumerations (Domain, Agent) are not offered to QML: Qt 6.4's type registrar
// cannot register a foreign namespace (it asks for the meta type of the namespace itself). Screens
// get what they need from their view models' own enumerations and properties.
