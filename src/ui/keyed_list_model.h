#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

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

protected:
    // The row keeping of a record list works on its model's rows directly.
    template<typename Record>
    friend class KeyedRows;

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
//
// A list model holds one as a member (so QML sees the model's own type chain, which a class
// template in between would hide) and answers rowCount() with size().
template<typename Record>
class KeyedRows
{
public:
    using KeyFunction = std::function<QString(const Record &)>;
    // False when a kept row must be redrawn.
    using SameFunction = std::function<bool(const Record &before, const Record &after)>;

    KeyedRows(KeyedListModel &model, KeyFunction keyOf, SameFunction sameContent)
        : _model(model)
        , _keyOf(std::move(keyOf))
        , _sameContent(std::move(sameContent))
    {}

    int size() const { return static_cast<int>(_rows.size()); }
    int rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : size(); }
    const QList<Record> &rows() const { return _rows; }
    const Record *recordAt(int row) const
    {
        return row >= 0 && row < _rows.size() ? &_rows.at(row) : nullptr;
    }
    // The row of a key, or -1.
    int rowOf(const QString &key) const
    {
        for (qsizetype row = 0; row < _rows.size(); ++row) {
            if (_keyOf(_rows.at(row)) == key)
                return static_cast<int>(row);
        }
        return -1;
    }

    void set(QList<Record> next)
    {
        const int countBefore = size();
        QSet<QString> nextKeys;
        nextKeys.reserve(next.size());
        for (const Record &record : next)
            nextKeys.insert(_keyOf(record));
        const bool nextUnique = nextKeys.size() == next.size();
        if (!nextUnique || !_keysUnique) {
            // Keys that repeat (in the new rows or the shown ones) cannot be followed row by row;
            // the list starts over.
            _model.beginResetModel();
            _rows = std::move(next);
            _keysUnique = nextUnique;
            _model.endResetModel();
            _announceCount(countBefore);
            return;
        }

        // 1. Rows whose key is gone, in runs from the end so earlier rows keep their positions.
        for (qsizetype row = _rows.size() - 1; row >= 0;) {
            if (nextKeys.contains(_keyOf(_rows.at(row)))) {
                --row;
                continue;
            }
            qsizetype first = row;
            while (first > 0 && !nextKeys.contains(_keyOf(_rows.at(first - 1))))
                --first;
            _model.beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(row));
            _rows.remove(first, row - first + 1);
            _model.endRemoveRows();
            row = first - 1;
        }

        // 2. Walk the new order: keep, move or insert each row where it belongs.
        QSet<QString> keptKeys;
        keptKeys.reserve(_rows.size());
        for (const Record &record : std::as_const(_rows))
            keptKeys.insert(_keyOf(record));
        qsizetype changedFirst = -1;
        auto flushChanged = [this, &changedFirst](qsizetype end) {
            if (changedFirst < 0)
                return;
            Q_EMIT _model.dataChanged(_model.index(static_cast<int>(changedFirst)), _model.index(static_cast<int>(end - 1)));
            changedFirst = -1;
        };
        for (qsizetype row = 0; row < next.size();) {
            const QString key = _keyOf(next.at(row));
            if (!keptKeys.contains(key)) {
                flushChanged(row);
                qsizetype last = row;
                while (last + 1 < next.size() && !keptKeys.contains(_keyOf(next.at(last + 1))))
                    ++last;
                _model.beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(last));
                for (qsizetype each = row; each <= last; ++each)
                    _rows.insert(each, next.at(each));
                _model.endInsertRows();
                row = last + 1;
                continue;
            }
            if (_keyOf(_rows.at(row)) != key) {
                flushChanged(row);
                qsizetype from = row + 1;
                while (_keyOf(_rows.at(from)) != key)
                    ++from;
                _model.beginMoveRows(QModelIndex(), static_cast<int>(from), static_cast<int>(from), QModelIndex(),
                              static_cast<int>(row));
                _rows.move(from, row);
                _model.endMoveRows();
            }
            const bool same = _sameContent(_rows.at(row), next.at(row));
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
        if (size() != before)
            Q_EMIT _model.countChanged();
    }

    KeyedListModel &_model;
    KeyFunction _keyOf;
    SameFunction _sameContent;
    QList<Record> _rows;
    bool _keysUnique = true;
};
