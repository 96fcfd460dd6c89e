#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// Below this window width screens use their narrow layouts and side panels take the whole width.
inline constexpr double narrowWindowWidth = 700.0;

// The width of a side panel: the whole window when narrow, else a share of it kept between 380 and 720.
double sidePanelWidth(double windowWidth, double widthFactor = 0.42);

// The side panel and toast rules, for screens.
class Panels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double sidePanelWidth(double windowWidth, double widthFactor) const
    {
        return ::sidePanelWidth(windowWidth, widthFactor);
    }
    Q_INVOKABLE bool isNarrow(double windowWidth) const { return windowWidth < narrowWindowWidth; }
};
