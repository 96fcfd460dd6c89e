#include "theme.h"

ThemeData buildTheme(const Brand &brand, bool rightToLeft)
{
    ThemeData theme;
    theme.primary = brand.primaryColor;
    theme.secondary = brand.accentColor;
    if (!rightToLeft)
        theme.fontFamily = QStringLiteral("Roboto");
    return theme;
}

Theme::Theme(Brand brand, QObject *parent)
    : QObject(parent)
    , _brand(std::move(brand))
    , _data(buildTheme(_brand, false))
{}

void Theme::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == _rightToLeft)
        return;
    _rightToLeft = rightToLeft;
    _data = buildTheme(_brand, rightToLeft);
    Q_EMIT changed();
}
