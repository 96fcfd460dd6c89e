#pragma once

// One terminal per journal: two copies resending the same queued orders would send them twice. The
// lock is a file beside the journal, held for the whole session.

#include <QString>
#include <memory>

class QLockFile;

class JournalLock
{
public:
    enum class Result { held, inUse, notLockable };

    JournalLock();
    ~JournalLock();
    JournalLock(const JournalLock &) = delete;
    JournalLock &operator=(const JournalLock &) = delete;

    // Takes the lock of the journal at `journalPath`, giving up the one held before. inUse: another
    // process holds it; notLockable: the lock file cannot be made.
    Result take(const QString &journalPath);
    void release();
    bool isHeld() const { return bool(_file); }

private:
    std::unique_ptr<QLockFile> _file;
};
