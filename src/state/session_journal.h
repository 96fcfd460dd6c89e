#pragma once

#include "config/app_config.h"
#include "state/journal_folder.h"
#include "state/order_journal.h"
#include "state/session_data.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

// Which journal a session works in, and what the terminal's other journals hold: one file per
// back-office server and organisation (and one for the demo), opened with the session and closed
// with it, the others read at every start so what is unfinished in them stays in sight. Keeps, for
// the whole run, what went wrong with any journal file.
class SessionJournal : public QObject
{
    Q_OBJECT

public:
    // Uses the config for the whole run; it must outlive this object.
    explicit SessionJournal(AppConfig &config, QObject *parent = nullptr);
    ~SessionJournal() override;

    OrderJournal &journal() { return *_journal; }
    const OrderJournal &journal() const { return *_journal; }
    JournalFolder &otherJournals() { return *_otherJournals; }
    // The file the session's journal was opened on; empty when signed out.
    const QString &fileName() const { return _fileName; }

    // Where the journals are kept (the per-user data folder unless set); applies from the next session.
    void setFolder(QString folder) { _folder = std::move(folder); }
    QString folder() const { return _folder; }

    // Opens the journal of a session in `mode` and reads the others.
    void open(SessionMode mode);
    // What was not sent stays in the file for the next session with that server and organisation.
    void close();

    // What went wrong with a journal file in this run (moved aside, kept in memory only), oldest first.
    // Kept for the whole run, so the queue page still says it after later sign-ins.
    const QList<JournalNotice> &notices() const { return _notices; }
    // Those the operator has not been shown yet; markNoticesSeen() once they were.
    QList<JournalNotice> unseenNotices() const { return _notices.mid(_noticesSeen); }
    void markNoticesSeen();

Q_SIGNALS:
    void noticesChanged();

private:
    QString _fileFor(SessionMode mode) const;
    void _noteProblem(const JournalNotice &problem);

    AppConfig &_config;
    std::unique_ptr<OrderJournal> _journal;
    std::unique_ptr<JournalFolder> _otherJournals;
    QString _folder;
    QString _fileName;
    QList<JournalNotice> _notices;
    qsizetype _noticesSeen = 0;
};
