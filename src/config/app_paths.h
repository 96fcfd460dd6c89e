#pragma once

#include <QString>

// Where the terminal keeps its files, on every platform. Each path is worked out afresh, so it
// follows the application's name once main has set it.
//
//                      Linux (XDG)                                   Windows
//   journal folder     ~/.local/share/<organisation>/<app>/journal     %LOCALAPPDATA%\<organisation>\<app>\journal
//   log folder         ~/.local/share/<organisation>/<app>/logs        %LOCALAPPDATA%\<organisation>\<app>\logs
//   crash reports      ~/.local/share/<organisation>/<app>/crash-reports  %LOCALAPPDATA%\...\crash-reports
//   settings file      ~/.config/<organisation>/<app>/settings.ini     %LOCALAPPDATA%\<organisation>\<app>\settings.ini
//
// Nothing goes to the roaming profile: the journal is a SQLite database, which must not be copied
// between machines while the terminal runs.
namespace AppPaths {

QString journalFolder();
QString logFolder();
QString crashReportFolder();
QString settingsFile();

// Every path under `folder` (data/ and config/ beneath it) instead of the user's profile; an empty
// folder restores the platform's places. For test programs, which must leave the profile alone.
void setRoot(const QString &folder);

} // namespace AppPaths
