#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// Gives an item the screens made an owner, for the few the toolkit creates without one: the side a
// swipe shows is given a place on screen but no owner, so it would outlive the control it belongs to.
class Ownership : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `owner` deletes `child` when it goes. An object that has an owner keeps it.
    Q_INVOKABLE static void adopt(QObject *child, QObject *owner)
    {
        if (child && owner && !child->parent() && child != owner)
            child->setParent(owner);
    }
};
