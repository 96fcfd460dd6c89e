#pragma once

#include "module_page_logic.h"
#include "modules.h"
#include "ui/keyed_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// The tiles of the selected management tab, in catalogue order.
class ModuleTilesModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ManagementModel")

public:
    enum Role
    {
        ModuleIdRole = Qt::UserRole + 1,
        TitleRole,
        IconRole,
    };

    explicit ModuleTilesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<ModuleDef> modules);

private:
    KeyedRows<ModuleDef> _rows;
};

// The management screen: the selected tab (kept while the shell lives), its tiles, the layout
// rules, and which page a tile opens.
class ManagementModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // The six tab labels (translation keys) in order.
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(ModuleTilesModel *tiles READ tiles CONSTANT)
    // Set when the packaged catalogue cannot be read: the screen shows it in place of the tiles.
    Q_PROPERTY(QString error READ error CONSTANT)

public:
    // What a tile opens.
    enum class Opens
    {
        Nothing,
        ModulePage,
        SettingsPage,
        ReportsPage,
    };
    Q_ENUM(Opens)

    explicit ManagementModel(QObject *parent = nullptr);

    int tab() const { return _tab; }
    // Tapping the selected tab, or a tab that does not exist, changes nothing.
    void setTab(int tab);
    QStringList tabLabels() const;
    ModuleTilesModel *tiles() { return &_tiles; }
    QString error() const { return builtInModules().error; }

    Q_INVOKABLE bool isWide(double windowWidth) const { return ::isWideManagement(windowWidth); }
    Q_INVOKABLE int columnsFor(double gridWidth) const { return tileColumns(gridWidth); }

    // The page a module's tile opens, by the module's kind.
    Q_INVOKABLE ManagementModel::Opens opens(const QString &moduleId) const;
    // The page to push for a module: the module page, or the settings or report screen by its page
    // name. Empty when the module is unknown or its page is not part of this build.
    Q_INVOKABLE QString pageFor(const QString &moduleId) const;

Q_SIGNALS:
    void tabChanged();

private:
    int _tab = 0;
    ModuleTilesModel _tiles;
};
