#include "journal_lock.h"

#include <QCoreApplication>
#include <QHash>
#include <QLockFile>
#include <QSysInfo>

namespace {

// The journal locks this process holds. A lock file that names this process but is not among them
// was left by an earlier run that ended without removing it (a crash, a power cut) and whose
// process id the system has since given to this one: Windows reuses ids soon, and Wine starts
// every program with the same few. QLockFile takes such a file for a live holder, and the session
// would then keep its orders in memory only.
QHash<const QLockFile *, QString> &heldLocks()
{
    static QHash<const QLockFile *, QString> held;
    return held;
}

bool leftByAnEarlierRunOfThisProcessId(QLockFile &lock, const QString &lockPath)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;
    return pid == QCoreApplication::applicationPid() &&
           // Windows writes the computer's name in capitals into a lock file.
           (host.isEmpty() || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0) &&
           !heldLocks().values().contains(lockPath);
}

} // namespace

JournalLock::JournalLock() = default;

JournalLock::~JournalLock()
{
    release();
}

JournalLock::Result JournalLock::take(const QString &journalPath)
{
    release();
    const QString lockPath = journalPath + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0); // held for the whole session; stale only when its process is gone
    bool locked = lock->tryLock(0);
    if (!locked && lock->error() == QLockFile::LockFailedError && leftByAnEarlierRunOfThisProcessId(*lock, lockPath))
        locked = lock->removeStaleLockFile() && lock->tryLock(0);
    if (!locked)
        return lock->error() == QLockFile::LockFailedError ? Result::inUse : Result::notLockable;
    heldLocks().insert(lock.get(), lockPath);
    _file = std::move(lock);
    return Result::held;
}

void JournalLock::release()
{
    if (_file)
        heldLocks().remove(_file.get());
    _file.reset();
}
