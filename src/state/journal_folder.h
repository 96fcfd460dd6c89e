#pragma once

// Every journal this terminal keeps, one file per back-office server and organisation (and one for
// the demo). The session works in one of them; what is unfinished in the others must stay in sight
// all the same, with the server it was taken for, because only that server may receive it: prices
// and ids differ from one server to another.

#include "state/order_journal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// An unfinished entry of a journal the session does not work in.
struct KeptJournalEntry
{
    QString fileName; // the journal file, in the folder
    QString server;   // the back-office address it was taken for; empty when not known
    QString organisation;
    JournalEntry entry;

    // What the operator is shown as the entry's server: "backoffice.example.com · harbour", "Demo", or
    // what the file name tells of a journal whose server was never noted.
    QString serverLabel() const;
};

class JournalFolder : public QObject
{
    Q_OBJECT

public:
    explicit JournalFolder(QObject *parent = nullptr);

    void setFolder(const QString &folder) { _folder = folder; }
    QString folder() const { return _folder; }

    // Notes which server and organisation a journal file belongs to, beside the files, so a journal
    // found later can be named. The journal files themselves are left exactly as they are.
    void remember(const QString &fileName, const QString &server, const QString &organisation);

    // Reads every journal file in the folder but `current` (the one the session works in) and keeps
    // their unfinished entries. Each is opened as the session's own would be, so one caught mid-send
    // by a crash is found unconfirmed; one another copy of the terminal holds is left to it. A file
    // that could not be used is moved aside, and why is in problems().
    void scan(const QString &current);
    void clear();

    // Oldest first within each file.
    const QList<KeptJournalEntry> &entries() const { return _entries; }
    // What opening the files found wrong (moved aside), in the words of the journal.
    const QList<JournalNotice> &problems() const { return _problems; }
    // The entries' counts, all files together.
    JournalPending pending() const;

    // Gives an entry up (kept in its journal as discarded); false when it is not open any more.
    bool discard(const QString &fileName, qint64 id);

    // The folder's journal files, by name: only those the terminal writes (not moved-aside ones).
    static bool isJournalFile(const QString &fileName);

Q_SIGNALS:
    void changed();

private:
    // The label from the name alone: "orders-<host>-<organisation>-<hash>.sqlite".
    static QString labelFromFileName(const QString &fileName);
    QString _indexPath() const;

    QString _folder;
    QString _current;
    QList<KeptJournalEntry> _entries;
    QList<JournalNotice> _problems;
};
