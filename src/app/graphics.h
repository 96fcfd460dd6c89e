#pragma once

#include <QList>
#include <QSGRendererInterface>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// Which graphics interface Qt Quick draws the screens with. Direct3D 11 is the default on Windows;
// where it cannot start (old drivers, a remote desktop, a virtual machine) the terminal falls back
// to OpenGL and then to the software renderer, which always works, rather than show an empty window.
namespace Graphics {

enum class Backend { Direct3D11, OpenGL, Software };

// What the choice depends on besides the operator's wish.
struct Environment
{
    bool windows = false;
    // Wine's Direct3D 11 starts but cannot compile Qt's shaders: only the background is drawn.
    bool wine = false;
    // No screen at all (the offscreen platform): nothing but software can draw.
    bool offscreen = false;
};

// "d3d11", "opengl", "software" (any case); nothing for anything else.
std::optional<Backend> parse(QStringView name);
QString nameOf(Backend backend);
QSGRendererInterface::GraphicsApi apiOf(Backend backend);

// The backends to try, in order: the requested one first, then the platform's usual order. The
// software renderer is always last.
QList<Backend> candidates(std::optional<Backend> requested, const Environment &environment);

// The first candidate `starts` accepts; the software renderer, which needs no driver, when none does.
Backend choose(const QList<Backend> &candidates, const std::function<bool(Backend)> &starts);

// The candidate after `failed`, once it failed while the window was being shown.
std::optional<Backend> next(const QList<Backend> &candidates, Backend failed);

// This machine and process (platform file).
Environment currentEnvironment();

// Whether the backend's device can be created here; quick, made before any window exists.
bool starts(Backend backend);

} // namespace Graphics
