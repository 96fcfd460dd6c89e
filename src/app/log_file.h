#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

// The program's log lines in a file, so a program without a console (a Windows GUI program) still
// leaves them for support. The file stays bounded: once it passes the size limit it becomes
// "<name>.1.log", older files move up one number, and only the newest few old files are kept.
// A new run appends to the current file.
class LogFile
{
public:
    struct Limits
    {
        qint64 maxBytes = 5 * 1024 * 1024; // of the current file before it is set aside
        int keep = 5;                  // old files kept beside it
    };

    // Lines go to <folder>/<baseName>.log; the folder is made when the first line is written.
    LogFile(const QString &folder, const QString &baseName, Limits limits);
    LogFile(const QString &folder, const QString &baseName) : LogFile(folder, baseName, Limits{}) {}

    // Appends one line and hands it to the system at once, so a crash right after loses nothing.
    // False when the file cannot be written (the line is then dropped; the other outputs have it).
    bool write(QByteArrayView line);

    QString path() const { return _file.fileName(); }
    // "<name>.<n>.log", the n-th newest of the files set aside.
    QString oldPath(int n) const;

    // The last `count` lines written, oldest first: from the current file and, where it holds fewer,
    // from the files set aside before it.
    QStringList lastLines(int count) const;

private:
    bool _open();
    void _rotate();

    QString _folder;
    QString _baseName;
    Limits _limits;
    QFile _file;
};
