#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QSvgRenderer>
#include <QtQmlIntegration/qqmlintegration.h>

// A vector picture (SVG) drawn at the item's size. The brand logo is one: drawn this way it needs
// none of the image reading Qt Quick's Image sets up (every image format plugin, a picture cache
// kept to the end of the process), which the sign-in screen would otherwise wait for.
class SvgPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A file or resource path (":/..."); empty draws nothing.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // True when the source was read and can be drawn.
    Q_PROPERTY(bool ready READ ready NOTIFY sourceChanged)

public:
    explicit SvgPicture(QQuickItem *parent = nullptr);

    QString source() const { return _source; }
    void setSource(const QString &source);
    bool ready() const { return _ready; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QString _source;
    QSvgRenderer _renderer;
    bool _ready = false;
};
