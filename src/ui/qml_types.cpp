/*
 * Makes the screens' C++ types known to QML under one module name and offers the display formats
 * there as a singleton. The Formats methods hand over to the free functions of the same names, so
 * a text formatted by a view model and one formatted by a screen follow the same rules.
 * Registration has to run before the engine loads a document that imports the module, because QML
 * resolves type names while loading.
 */
#include "qml_types.h"

#include "agent/agent_client.h"
#include "domain/models.h"
#include "formats.h"
#include "login/login_model.h"
#include "login/server_dialog_model.h"
#include "sales/basket_model.h"
#include "sales/checkout_model.h"
#include "sales/item_details_model.h"
#include "sales/sales_model.h"
#include "shell/shell_logic.h"
#include "shell/shell_model.h"
#include "state/app_state.h"

#include <QQmlEngine>

QString Formats::money(double amount) const
{
    // The leading :: is needed: a plain money() would find this member first and call itself
    // without end.
    return ::money(amount);
}

QString Formats::timeOf(const QDateTime &dateTime) const
{
    return ::timeOf(dateTime);
}

QString Formats::dateTimeOf(const QDateTime &dateTime) const
{
    return ::dateTimeOf(dateTime);
}

void registerScreenTypes(const char *uri)
{
    const QString notCreatable = QStringLiteral("Enumerations only");
    qmlRegisterUncreatableMetaObject(Domain::staticMetaObject, uri, 1, 0, "Domain", notCreatable);
    qmlRegisterUncreatableMetaObject(Session::staticMetaObject, uri, 1, 0, "Session", notCreatable);
    qmlRegisterUncreatableMetaObject(Agent::staticMetaObject, uri, 1, 0, "AgentStates", notCreatable);
    // The engine calls this when the singleton is first needed and owns the object from then on,
    // so nothing here deletes it.
    qmlRegisterSingletonType<Formats>(uri, 1, 0, "Formats",
                                      [](QQmlEngine *, QJSEngine *) -> QObject * { return new Formats; });
    qmlRegisterType<ShellTab>(uri, 1, 0, "ShellTab");
    qmlRegisterType<ShellModel>(uri, 1, 0, "ShellModel");
    qmlRegisterType<LoginModel>(uri, 1, 0, "LoginModel");
    qmlRegisterType<ServerDialogModel>(uri, 1, 0, "ServerDialogModel");
    qmlRegisterType<ItemDetailsModel>(uri, 1, 0, "ItemDetailsModel");
    qmlRegisterType<CheckoutModel>(uri, 1, 0, "CheckoutModel");
    qmlRegisterType<SalesModel>(uri, 1, 0, "SalesModel");
    qmlRegisterUncreatableType<ProductListModel>(uri, 1, 0, "ProductListModel",
                                                 QStringLiteral("Made by SalesModel"));
    qmlRegisterType<BasketModel>(uri, 1, 0, "BasketModel");
    qmlRegisterUncreatableType<BasketLinesModel>(uri, 1, 0, "BasketLinesModel",
                                                 QStringLiteral("Made by BasketModel"));
}
