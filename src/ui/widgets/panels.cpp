/*
 * Turns a window's width into the width of its side panel.
 */
#include "panels.h"

#include <algorithm>

double sidePanelWidth(double windowWidth, double widthFactor)
{
    if (windowWidth < narrowWindowWidth)
        return windowWidth;
    return std::clamp(windowWidth * widthFactor, 380.0, 720.0);
}
