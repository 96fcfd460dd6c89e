/*
 * Chooses the journal file for a session, opens it and has the other journals scanned around it.
 * Problems from both steps collect in one list that closing does not empty, and a count of those
 * already seen splits it into old and new.
 */
#include "session_journal.h"

#include "logging/log_categories.h"

SessionJournal::SessionJournal(AppConfig &config, QObject *parent)
    : QObject(parent)
    , _config(config)
    , _journal(std::make_unique<OrderJournal>())
    , _otherJournals(std::make_unique<JournalFolder>())
    , _folder(OrderJournal::defaultFolder())
{}

SessionJournal::~SessionJournal() = default;

QString SessionJournal::_fileFor(SessionMode mode) const
{
    // Only demo is told apart: any other mode derives its file from the configured address and
    // tenancy name, so both must be set before open().
    return mode == SessionMode::demo ? OrderJournal::demoFileName()
                                     : OrderJournal::fileNameFor(_config.apiBaseUrl(), _config.tenancyName());
}

void SessionJournal::_noteProblem(const JournalNotice &problem)
{
    // A problem equal to one already listed is dropped, so a repeat at a later sign-in is neither
    // logged nor announced again.
    if (problem.isEmpty() || _notices.contains(problem))
        return;
    qCWarning(lcState).noquote() << "Order journal:" << problem.english();
    _notices.append(problem);
    Q_EMIT noticesChanged();
}

void SessionJournal::markNoticesSeen()
{
    if (_noticesSeen == _notices.size())
        return;
    // Works as a position because notices are only appended: with three listed and two seen,
    // unseenNotices() returns the third.
    _noticesSeen = _notices.size();
    Q_EMIT noticesChanged();
}

void SessionJournal::open(SessionMode mode)
{
    _fileName = _fileFor(mode);
    _otherJournals->setFolder(_folder);
    if (mode == SessionMode::haldor)
        _otherJournals->remember(_fileName, _config.apiBaseUrl(), _config.tenancyName().trimmed());
    _journal->open(_folder, _fileName);
    _noteProblem(_journal->problemNotice());
    // What the other journals hold stays in sight whichever server the session is for.
    _otherJournals->scan(_fileName);
    for (const JournalNotice &problem : _otherJournals->problems())
        _noteProblem(problem);
    const JournalPending pending = _journal->pending();
    if (pending.any())
        qCInfo(lcState).noquote() << "Order journal holds" << pending.queued << "waiting," << pending.uncertain
                                  << "unconfirmed," << pending.rejected << "refused," << pending.paidUnplaced
                                  << "paid without an order";
}

void SessionJournal::close()
{
    _journal->close();
    _fileName.clear();
}
