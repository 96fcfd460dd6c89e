/*
 * Gathers the unfinished entries of the journals the session does not work in and keeps them in
 * memory. remember() notes server and organisation in an index file under the journal's file name;
 * scan() joins those notes with the entries it reads, and pending() and discard() then work on the
 * list scan() left. The folder has to be set before any of this, and changed() tells listeners
 * that the list was rebuilt, emptied or shortened.
 */
#include "journal_folder.h"

#include "logging/log_categories.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace {

const QString serverKey = QStringLiteral("server");
const QString organisationKey = QStringLiteral("organisation");

} // namespace

QString KeptJournalEntry::serverLabel() const
{
    if (fileName == OrderJournal::demoFileName())
        return QStringLiteral("Demo");
    if (server.isEmpty())
        return organisation;
    const QUrl url(server);
    QString where = url.host().isEmpty() ? server : url.host();
    // port() is -1 when the address names none, so a port shows only if it was written out: port
    // 8443 with path /pos adds ":8443/pos".
    if (url.port() > 0)
        where += QLatin1Char(':') + QString::number(url.port());
    const QString path = url.path();
    if (!path.isEmpty() && path != QStringLiteral("/"))
        where += path;
    return organisation.isEmpty() ? where : where + QStringLiteral(" · ") + organisation;
}

JournalFolder::JournalFolder(QObject *parent)
    : QObject(parent)
{}

QString JournalFolder::_indexPath() const
{
    return QDir(_folder).filePath(QStringLiteral("journals.ini"));
}

bool JournalFolder::isJournalFile(const QString &fileName)
{
    // The name must match from start to end, so a file with anything added after ".sqlite" is not
    // taken for a journal. The hash is exactly 16 lowercase hex digits.
    static const QRegularExpression pattern(QStringLiteral("^orders-(demo|[A-Za-z0-9-]*-[0-9a-f]{16})\\.sqlite$"));
    return pattern.match(fileName).hasMatch();
}

QString JournalFolder::labelFromFileName(const QString &fileName)
{
    // The captured part may hold hyphens itself: "orders-shop-north-0123456789abcdef.sqlite" gives
    // "shop-north". A name of another form comes back whole.
    static const QRegularExpression pattern(QStringLiteral("^orders-([A-Za-z0-9-]*)-[0-9a-f]{16}\\.sqlite$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1) : fileName;
}

void JournalFolder::remember(const QString &fileName, const QString &server, const QString &organisation)
{
    if (_folder.isEmpty() || !QDir().mkpath(_folder))
        return;
    QSettings index(_indexPath(), QSettings::IniFormat);
    index.beginGroup(fileName);
    // Unchanged notes are not written again.
    if (index.value(serverKey).toString() == server && index.value(organisationKey).toString() == organisation)
        return;
    index.setValue(serverKey, server);
    index.setValue(organisationKey, organisation);
    index.endGroup();
    index.sync();
}

void JournalFolder::clear()
{
    _entries.clear();
    _problems.clear();
    Q_EMIT changed();
}

void JournalFolder::scan(const QString &current)
{
    _current = current;
    _entries.clear();
    _problems.clear();
    const QDir dir(_folder);
    const QSettings index(_indexPath(), QSettings::IniFormat);
    const QStringList files = dir.entryList({QStringLiteral("orders-*.sqlite")}, QDir::Files, QDir::Name);
    for (const QString &fileName : files) {
        // The wildcard above lets more names through than the terminal writes, so each is checked
        // before it is opened.
        if (fileName == current || !isJournalFile(fileName))
            continue;
        OrderJournal journal;
        journal.open(_folder, fileName);
        if (!journal.durable()) {
            // In use by another copy of the terminal, which shows its entries itself, or unusable
            // even as a new file: nothing of this one can be read now.
            qCInfo(lcState).noquote() << "Journal" << fileName << "not read:" << journal.problem();
            continue;
        }
        // A journal can be usable and still carry a notice, so this is kept apart from the check
        // above.
        if (!journal.problemNotice().isEmpty())
            _problems.append(journal.problemNotice());
        const QString server = index.value(fileName + QLatin1Char('/') + serverKey).toString();
        const QString organisation = index.value(fileName + QLatin1Char('/') + organisationKey).toString();
        const QList<JournalEntry> open = journal.openEntries();
        for (const JournalEntry &entry : open) {
            KeptJournalEntry kept{fileName, server, organisation, entry};
            // Without a noted server, serverLabel() shows the organisation alone, so the label
            // from the file name goes there.
            if (server.isEmpty() && fileName != OrderJournal::demoFileName())
                kept.organisation = labelFromFileName(fileName);
            _entries.append(std::move(kept));
        }
        // The last entry belongs to this file only because `open` is not empty and its entries
        // were just appended.
        if (!open.isEmpty())
            qCInfo(lcState).noquote() << "Journal" << fileName << "holds" << open.size()
                                      << "unfinished orders for" << _entries.constLast().serverLabel();
    }
    Q_EMIT changed();
}

// Counts each entry once by state, and paid ones again where money was taken without a confirmed
// order. One approved, one unpaid rejected and one paid uncertain entry give 1 each by state,
// paidUnplaced 2 and paidUncertain 1. Queued and sending entries add nothing to the paid counts.
JournalPending JournalFolder::pending() const
{
    JournalPending pending;
    for (const KeptJournalEntry &kept : _entries) {
        const bool paid = kept.entry.payment.paid;
        switch (kept.entry.state) {
        case EntryState::approved:
            // An approved entry counts as paid whatever its `paid` flag says.
            ++pending.approved;
            ++pending.paidUnplaced;
            break;
        case EntryState::queued:
        case EntryState::sending:
            ++pending.queued;
            break;
        case EntryState::rejected:
            ++pending.rejected;
            pending.paidUnplaced += paid ? 1 : 0;
            break;
        case EntryState::uncertain:
            ++pending.uncertain;
            pending.paidUnplaced += paid ? 1 : 0;
            pending.paidUncertain += paid ? 1 : 0;
            break;
        case EntryState::placed:
        case EntryState::discarded:
            break;
        }
    }
    return pending;
}

bool JournalFolder::discard(const QString &fileName, qint64 id)
{
    const auto found = std::find_if(_entries.begin(), _entries.end(), [&](const KeptJournalEntry &kept) {
        return kept.fileName == fileName && kept.entry.id == id;
    });
    if (found == _entries.end())
        return false;
    // The list may be older than the file, so the entry is read afresh and its present state
    // decides. If the journal cannot be used or the entry is no longer open, the list stays as it
    // was.
    OrderJournal journal;
    journal.open(_folder, fileName);
    const std::optional<JournalEntry> entry = journal.durable() ? journal.entry(id) : std::nullopt;
    bool done = false;
    if (entry && entry->state != EntryState::placed && entry->state != EntryState::discarded &&
        entry->state != EntryState::sending)
        done = journal.setState(id, EntryState::discarded, entry->error);
    journal.close();
    if (!done)
        return false;
    // Logged before the erase, which makes `found` invalid.
    qCWarning(lcState).noquote() << "Order" << entry->reference() << "of" << found->serverLabel() << "discarded";
    _entries.erase(found);
    Q_EMIT changed();
    return true;
}
