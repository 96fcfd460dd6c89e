#pragma once

#include <QString>
#include <QStringList>

class QObject;

// Local crash reports. When the program dies of an uncaught fault (invalid memory access, abort,
// an exception nobody caught, a fatal Qt error), a short text report is written into the per-user
// data folder: the version, the time, the cause and the last log lines. Nothing is sent anywhere.
// The next start finds the report and says where it is.
//
// The report itself is written with standard C and C++ facilities only (std::ofstream, fixed
// buffers). How faults are caught is the platform's: C signals on Linux; on Windows, where a
// default signal ends the process as a normal exit and a fatal Qt error raises no signal, the
// unhandled-exception filter and the message handler, and a memory dump beside the report.
namespace CrashReport {

// Where reports go unless told otherwise: "crash-reports" in the application's per-user data folder
// (on Linux ~/.local/share/<organisation>/<application>/crash-reports, on Windows under
// %LOCALAPPDATA%).
QString defaultFolder();

// Installs the fault handlers. `version` goes into every report. With an empty `folder` reports go
// to defaultFolder(), which follows later changes of the application's name; otherwise to `folder`.
// Also starts keeping the recent log lines (Logging::install).
void install(const QString &version, const QString &folder = QString());

// The folder the next report will be written into.
QString folder();

// Reports that earlier runs left and nobody has been told of yet. Each is returned once, under its
// final name ("crash-<local date>-<time>.txt"); only the newest `keep` reports are kept.
QStringList takeNewReports(const QString &folder, int keep = 10);

// Tells of the reports earlier runs left in folder(): a warning in the log for each, and a message
// on the window when it offers showToast(message, error). Returns the reports' paths.
QStringList announce(QObject *window);

// The file name a report is written under while it waits to be announced.
inline constexpr auto pendingSuffix = ".pending";
// The memory dump beside a report, where the platform writes one (Windows): same name, this ending.
inline constexpr auto dumpSuffix = ".dmp";

} // namespace CrashReport
