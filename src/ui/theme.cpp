/*
 * Builds the theme's data from the brand and writing direction, and works out the status and pill
 * colours. Only the data depends on the instance; the colour functions are static, so ShellModel
 * and the tables code use them without a Theme object.
 */
#include "theme.h"

#include "agent/agent_client.h"
#include "state/order_journal.h"

#include <algorithm>
#include <cmath>

ThemeData buildTheme(const Brand &brand, bool rightToLeft)
{
    ThemeData theme;
    theme.primary = brand.primaryColor;
    theme.secondary = brand.accentColor;
    if (!rightToLeft)
        theme.fontFamily = QStringLiteral("Roboto");
    return theme;
}

// The member order matters: _brand is declared before _data, so it is already filled when
// buildTheme reads it, while the parameter has been moved from.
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

QColor Theme::agentStateColor(AgentState state)
{
    switch (state) {
    case AgentState::disabled:
        return grey();
    case AgentState::connecting:
        return orange();
    case AgentState::connected:
        return green();
    case AgentState::disconnected:
        return red();
    }
    // A value outside the enumerators gives an invalid colour, unlike entryStateColor, which falls
    // back to grey.
    return QColor();
}

QColor Theme::entryStateColor(EntryState state)
{
    switch (state) {
    case EntryState::rejected:
    case EntryState::uncertain:
        return red();
    case EntryState::approved:
    case EntryState::queued:
        return orange();
    case EntryState::sending:
    case EntryState::placed:
    case EntryState::discarded:
        break;
    }
    return grey();
}

namespace {

double linear(double channel)
{
    // Undoes the sRGB gamma curve, since luminance must be summed from linear light.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double Theme::contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // Lighter over darker makes the argument order irrelevant. White on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor Theme::pillFill(const QColor &colour)
{
    constexpr double tint = 0.14;
    // Keeps 14 % of each channel's distance from white: a channel of 0 becomes 0.86 and one of 1
    // stays 1.
    return QColor::fromRgbF(1 - tint * (1 - colour.redF()), 1 - tint * (1 - colour.greenF()),
                            1 - tint * (1 - colour.blueF()));
}

QColor Theme::pillInk(const QColor &colour)
{
    constexpr double readable = 4.5;
    // The fill is taken once from the original colour, so the target stays fixed while the ink
    // darkens. Sixty steps would leave about 5 % of each channel, and the limit guarantees that
    // the loop ends.
    const QColor fill = pillFill(colour);
    QColor ink = colour.toRgb();
    ink.setAlphaF(1);
    // Darker by a few per cent at a time: the hue stays, only the shade changes.
    for (int step = 0; step < 60 && contrast(ink, fill) < readable; ++step)
        ink = QColor::fromRgbF(ink.redF() * 0.95, ink.greenF() * 0.95, ink.blueF() * 0.95);
    return ink;
}
