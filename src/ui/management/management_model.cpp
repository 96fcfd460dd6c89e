/*
 * Supplies the management screen from the built-in module table: the tiles of the chosen tab, and
 * the page that opens for a module id. A tab change hands the new modules to KeyedRows, which
 * keeps the tiles whose id stays. Opening goes from id to module kind to page path, and ends in an
 * empty string when there is no page to show.
 */
#include "management_model.h"

#include "logging/log_categories.h"

#include <QFile>

ModuleTilesModel::ModuleTilesModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(
          *this, [](const ModuleDef &module) { return module.id; },
          [](const ModuleDef &before, const ModuleDef &after) {
              // These are the fields data() shows besides the key. A further field shown there
              // must be compared here too, or a kept tile would not redraw when it changes.
              return before.title == after.title && before.icon == after.icon;
          })
{}

QVariant ModuleTilesModel::data(const QModelIndex &index, int role) const
{
    const ModuleDef *module = _rows.recordAt(index.row());
    // recordAt() gives null for a row out of range, including the -1 of an invalid index.
    if (!module)
        return {};
    switch (role) {
    case ModuleIdRole:
        return module->id;
    case TitleRole:
        return module->title;
    case IconRole:
        return module->icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> ModuleTilesModel::roleNames() const
{
    return {{ModuleIdRole, "moduleId"}, {TitleRole, "moduleTitle"}, {IconRole, "moduleIcon"}};
}

void ModuleTilesModel::show(QList<ModuleDef> modules)
{
    _rows.set(std::move(modules));
}

ManagementModel::ManagementModel(QObject *parent)
    : QObject(parent)
{
    if (!builtInModules().ok())
        qCWarning(lcUi) << builtInModules().error;
    _tiles.show(builtInModules().modulesOf(ManageTab::general));
}

void ManagementModel::setTab(int tab)
{
    if (tab == _tab || tab < 0 || tab >= manageTabs().size())
        return;
    _tab = tab;
    // The tiles change before the signal, so a handler of tabChanged already finds the new tab's
    // rows.
    _tiles.show(builtInModules().modulesOf(manageTabs().at(tab)));
    Q_EMIT tabChanged();
}

QStringList ManagementModel::tabLabels() const
{
    QStringList labels;
    for (ManageTab tab : manageTabs())
        labels.append(manageTabLabel(tab));
    return labels;
}

ManagementModel::Opens ManagementModel::opens(const QString &moduleId) const
{
    const ModuleDef *module = builtInModules().find(moduleId);
    if (!module)
        return Opens::Nothing;
    // There is no default label, so the compiler can warn when a new kind is not handled here.
    switch (module->kind) {
    case ModuleKind::settings:
        return Opens::SettingsPage;
    case ModuleKind::reports:
        return Opens::ReportsPage;
    case ModuleKind::list:
    case ModuleKind::catalogCategories:
    case ModuleKind::catalogItems:
    case ModuleKind::floor:
    case ModuleKind::tables:
        return Opens::ModulePage;
    }
    return Opens::Nothing;
}

QString ManagementModel::pageFor(const QString &moduleId) const
{
    QString path;
    switch (opens(moduleId)) {
    case Opens::Nothing:
        return {};
    case Opens::ModulePage:
        path = QStringLiteral("management/ModulePage.qml");
        break;
    case Opens::SettingsPage:
        path = QStringLiteral("settings/SettingsPage.qml");
        break;
    case Opens::ReportsPage:
        path = QStringLiteral("reports/ReportsPage.qml");
        break;
    }
    // The settings and report screens are separate pages of the module; a build without one says
    // so in the log instead of pushing a page that cannot load.
    if (!QFile::exists(QStringLiteral(":/Olvento/") + path)) {
        qCWarning(lcUi) << "The page" << path << "is not part of this build";
        return {};
    }
    // QFile looks resources up under ":/", while QML loads them by URL, hence the "qrc:/" form of
    // the same path.
    return QStringLiteral("qrc:/Olvento/") + path;
}
