/*
 * Appends lines to a size-limited file and reads the newest back across the files set aside. write
 * opens the file on demand, rotates when the next line would pass the limit, and flushes;
 * lastLines reads through handles of its own, so it sees what was flushed. No lock is taken here:
 * callers must keep the two from overlapping.
 */
#include "log_file.h"

#include <QDir>
#include <QFile>

LogFile::LogFile(const QString &folder, const QString &baseName, Limits limits)
    : _folder(folder), _baseName(baseName), _limits(limits),
      _file(QDir(folder).filePath(baseName + QStringLiteral(".log")))
{
}

QString LogFile::oldPath(int n) const
{
    return QDir(_folder).filePath(QStringLiteral("%1.%2.log").arg(_baseName).arg(n));
}

bool LogFile::_open()
{
    if (_file.isOpen())
        return true;
    QDir().mkpath(_folder);
    // Text mode: lines end as the platform's editors expect (CR LF on Windows).
    return _file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void LogFile::_rotate()
{
    _file.close();
    // QFile::rename does not overwrite, so each target must be free first. With keep at 3, file 3
    // is removed, 2 becomes 3, 1 becomes 2, and the current file becomes 1.
    QFile::remove(oldPath(_limits.keep));
    for (int n = _limits.keep - 1; n >= 1; --n)
        QFile::rename(oldPath(n), oldPath(n + 1));
    if (_limits.keep > 0)
        QFile::rename(_file.fileName(), oldPath(1));
    else
        QFile::remove(_file.fileName());
}

bool LogFile::write(QByteArrayView line)
{
    if (!_open())
        return false;
    // Set aside before the line that would pass the limit, so every file starts with a whole line.
    if (_file.size() > 0 && _file.size() + line.size() + 1 > _limits.maxBytes) {
        _rotate();
        if (!_open())
            return false;
    }
    const bool written = _file.write(line.data(), line.size()) == line.size() && _file.write("\n", 1) == 1;
    return _file.flush() && written;
}

QStringList LogFile::lastLines(int count) const
{
    QStringList lines;
    for (int n = 0; n <= _limits.keep && lines.size() < count; ++n) {
        QFile file(n == 0 ? _file.fileName() : oldPath(n));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QStringList own = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Asked for 200 lines with 150 in the current file, the next older file gives its last 50,
        // placed in front.
        const qsizetype wanted = count - lines.size();
        if (own.size() > wanted)
            own = own.mid(own.size() - wanted);
        lines = own + lines;
    }
    return lines;
}
