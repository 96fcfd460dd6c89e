/*
 * Loads an SVG when the source changes and paints the item from the loaded renderer; an empty or
 * unreadable source leaves the item blank.
 */
#include "svg_picture.h"

#include <QPainter>

SvgPicture::SvgPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SvgPicture::setSource(const QString &source)
{
    if (source == _source)
        return;
    _source = source;
    _ready = !source.isEmpty() && _renderer.load(source) && _renderer.isValid();
    if (!_ready && !source.isEmpty())
        qWarning("The picture %s could not be read", qPrintable(source));
    update();
    // Sent last, so a listener reads the new source and ready together.
    Q_EMIT sourceChanged();
}

void SvgPicture::paint(QPainter *painter)
{
    if (!_ready)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    _renderer.render(painter, QRectF(0, 0, width(), height()));
}
