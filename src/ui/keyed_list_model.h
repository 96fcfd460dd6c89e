#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The list-model side every record list shares: the row count and a loading/error pair for the
// screen's placeholder states.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }
    bool loading() const { return _loading; }
    QString error() const { return _error; }
    void setLoading(bool loading);
    void setError(const QString &error);

Q_SIGNALS:
    void countChanged();
    void loadingChanged();
    void errorChanged();

private:
    bool _loading = false;
    QString _error;
};

// A list of records, each row known by a key that is unique in the list. setRows() brings the rows
// in line with a new list one change at a time: rows whose key went are removed, new keys are
// inserted, kept keys that moved are moved and kept rows whose content changed report dataChanged.
// Views keep their scroll position and the delegates of unchanged rows, which a reset would drop.
template<typename Record>
class RecordListModel : public KeyedListModel
{
public:
    using KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(_rows.size());
    }
    const QList<Record> &rows() const { return _rows; }
    const Record *recordAt(int row) const
    {
        return row >= 0 && row < _rows.size() ? &_rows.at(row) : nullptr;
    }
    // The row of a key, or -1.
    int rowOf(const QString &key) const
    {
        for (qsizetype row = 0; row < _rows.size(); ++row) {
            if (keyOf(_rows.at(row)) == key)
                return static_cast<int>(row);
        }
        return -1;
    }

protected:
    virtual QString keyOf(const Record &record) const = 0;
    // False when a kept row must be redrawn.
    virtual bool sameContent(const Record &before, const Record &after) const = 0;

    void setRows(QList<Record> next)
    {
        const int countBefore = count();
        QSet<QString> nextKeys;
        nextKeys.reserve(next.size());
        for (const Record &record : next)
            nextKeys.insert(keyOf(record));
        if (nextKeys.size() != next.size()) {
            // Keys that repeat cannot be followed row by row; this list starts over.
            beginResetModel();
            _rows = std::move(next);
            endResetModel();
            _announceCount(countBefore);
            return;
        }

        // 1. Rows whose key is gone, in runs from the end so earlier rows keep their positions.
        for (qsizetype row = _rows.size() - 1; row >= 0;) {
            if (nextKeys.contains(keyOf(_rows.at(row)))) {
                --row;
                continue;
            }
            qsizetype first = row;
            while (first > 0 && !nextKeys.contains(keyOf(_rows.at(first - 1))))
                --first;
            beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(row));
            _rows.remove(first, row - first + 1);
            endRemoveRows();
            row = first - 1;
        }

        // 2. Walk the new order: keep, move or insert each row where it belongs.
        QSet<QString> keptKeys;
        keptKeys.reserve(_rows.size());
        for (const Record &record : std::as_const(_rows))
            keptKeys.insert(keyOf(record));
        qsizetype changedFirst = -1;
        auto flushChanged = [this, &changedFirst](qsizetype end) {
            if (changedFirst < 0)
                return;
            Q_EMIT dataChanged(index(static_cast<int>(changedFirst)), index(static_cast<int>(end - 1)));
            changedFirst = -1;
        };
        for (qsizetype row = 0; row < next.size();) {
            const QString key = keyOf(next.at(row));
            if (!keptKeys.contains(key)) {
                flushChanged(row);
                qsizetype last = row;
                while (last + 1 < next.size() && !keptKeys.contains(keyOf(next.at(last + 1))))
                    ++last;
                beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(last));
                for (qsizetype each = row; each <= last; ++each)
                    _rows.insert(each, next.at(each));
                endInsertRows();
                row = last + 1;
                continue;
            }
            if (keyOf(_rows.at(row)) != key) {
                flushChanged(row);
                qsizetype from = row + 1;
                while (keyOf(_rows.at(from)) != key)
                    ++from;
                beginMoveRows(QModelIndex(), static_cast<int>(from), static_cast<int>(from), QModelIndex(),
                              static_cast<int>(row));
                _rows.move(from, row);
                endMoveRows();
            }
            const bool same = sameContent(_rows.at(row), next.at(row));
            _rows[row] = next.at(row);
            if (!same) {
                if (changedFirst < 0)
                    changedFirst = row;
            } else {
                flushChanged(row);
            }
            ++row;
        }
        flushChanged(_rows.size());
        _announceCount(countBefore);
    }

private:
    void _announceCount(int before)
    {
        if (count() != before)
            Q_EMIT countChanged();
    }

    QList<Record> _rows;
};
