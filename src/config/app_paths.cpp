#include "config/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString &root()
{
    static QString folder;
    return folder;
}

// Local, never roaming: on Linux the same folder as AppDataLocation, on Windows %LOCALAPPDATA%
// where AppDataLocation would be %APPDATA% (roaming).
QString dataFolder()
{
    if (!root().isEmpty())
        return root() + QStringLiteral("/data");
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString configFolder()
{
    if (!root().isEmpty())
        return root() + QStringLiteral("/config");
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace

namespace AppPaths {

QString journalFolder()
{
    return dataFolder() + QStringLiteral("/journal");
}

QString logFolder()
{
    return dataFolder() + QStringLiteral("/logs");
}

QString crashReportFolder()
{
    return dataFolder() + QStringLiteral("/crash-reports");
}

QString settingsFile()
{
    return QDir(configFolder()).filePath(QStringLiteral("settings.ini"));
}

void setRoot(const QString &folder)
{
    root() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace AppPaths
