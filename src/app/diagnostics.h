#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What a support call needs to know of this terminal, as one text to paste: its version and source
// revision, the platform, where its files are, its settings and the last lines of its log.
// Passwords and tokens never reach the text: the settings hold none, and a setting whose name or
// address looks like one is shown without its value. The log lines follow the log's own rule.
class Diagnostics
{
public:
    static constexpr int logLineCount = 200;

    struct Facts
    {
        QString version;
        QString revision; // the source revision built from; empty when the build did not know it
        QString platform;
        QString settingsFile;
        QList<QPair<QString, QString>> settings; // key and value, secrets already hidden
        QString logFolder;
        QString journalFolder;
        QStringList logLines; // oldest first
    };

    // The text for the clipboard.
    static QString text(const Facts &facts);

    // True for a setting whose value must never leave the terminal (a password, token, key...).
    static bool isSecret(const QString &key);
    // A value as it may be shown: the user and password of an address are dropped.
    static QString shownValue(const QString &key, const QString &value);
    // Every key of the settings file at `path` in key order, values as shownValue gives them.
    static QList<QPair<QString, QString>> readSettings(const QString &path);

    // The operating system, processor and Qt version this runs on.
    static QString platform();

    // The revision this program was built from. Only the program's start-up is compiled against the
    // generated revision, so a new commit rebuilds one file; it hands the revision over here.
    static void setRevision(const QString &revision);
    static QString revision();

    // The facts of this run: the settings at `settingsFile`, the terminal's folders, and the last
    // lines of the log as it is written.
    static Facts collect(const QString &settingsFile);
};
