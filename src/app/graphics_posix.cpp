/*
 * Answers for platforms without Direct3D: only the offscreen flag is looked up, and the Direct3D
 * 11 probe always fails.
 */
#include "graphics.h"

#include <QGuiApplication>

namespace Graphics {

Environment currentEnvironment()
{
    Environment environment;
    environment.offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    return environment;
}

bool startsDirect3D11()
{
    return false;
}

} // namespace Graphics
