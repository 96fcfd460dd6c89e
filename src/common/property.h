#pragma once

// The compare-assign-notify steps every property setter repeats, written once. Header only, so the
// lowest library (pos_common) carries it and configuration, state and screens alike can use it.

#include <QList>
#include <QObject>
#include <initializer_list>
#include <utility>

// Assigns `value` to `field` and emits `signal` of `object` when the two differ. True when the value
// changed, so a setter can go on only then; a value equal to the current one emits nothing.
template <typename Field, typename Value, typename Object, typename Signal>
bool assignProperty(Field &field, Value &&value, Object *object, Signal signal)
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    Q_EMIT(object->*signal)();
    return true;
}

// Points `field`, an object a model follows, at `value`, and moves the link `connection` from the
// earlier object's `source` signal to the new one's (no link for no object). False, with nothing
// done, when `field` already pointed there; the caller then tells of the change.
template <typename Field, typename Object, typename Source, typename Receiver, typename Slot>
bool assignFollowed(Field &field, Object *value, QMetaObject::Connection &connection, Source source,
                    const Receiver *receiver, Slot slot)
{
    if (field == value)
        return false;
    QObject::disconnect(connection);
    field = value;
    if (value)
        connection = QObject::connect(value, source, receiver, slot);
    return true;
}

// The same for several signals of the followed object, all linked to one slot.
template <typename Field, typename Object, typename Source, typename Receiver, typename Slot>
bool assignFollowed(Field &field, Object *value, QList<QMetaObject::Connection> &connections,
                    std::initializer_list<Source> sources, const Receiver *receiver, Slot slot)
{
    if (field == value)
        return false;
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    field = value;
    if (value) {
        for (Source source : sources)
            connections.append(QObject::connect(value, source, receiver, slot));
    }
    return true;
}

// The same where each object followed is linked in its own way: `follow(value)` makes the links
// to the new object and returns them (it is not called for no object).
template <typename Field, typename Object, typename Follow>
bool assignFollowed(Field &field, Object *value, QList<QMetaObject::Connection> &connections, Follow follow)
{
    if (field == value)
        return false;
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    field = value;
    if (value)
        connections = follow(value);
    return true;
}
