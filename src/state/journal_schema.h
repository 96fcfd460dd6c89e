#pragma once

// The journal's SQLite file: the schema and its migrations, and the settings every journal runs
// with (write-ahead logging, commits that reach the disk).

#include <QString>
#include <optional>

class QSqlDatabase;

namespace JournalSchema {

// The schema this terminal writes; a file with a higher one is from a newer version.
constexpr int version = 1;

// The columns of the orders table an entry is read from, in the order JournalRows reads them.
const QString &entryColumns();

// Whether an existing file can be used, looked at read-only; the reason when it cannot.
std::optional<QString> probe(const QString &path);

// Write-ahead logging (not for a journal in memory), durable commits, the schema brought up to
// date; the reason when the file cannot be used.
std::optional<QString> prepare(QSqlDatabase &db, bool inMemory);

} // namespace JournalSchema
