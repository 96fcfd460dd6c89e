/*
 * Turns an optional request and a few facts about the machine into an ordered list of drawing
 * backends, then picks from it. candidates builds the list, choose walks it with a probe such as
 * starts, and next gives the following entry when a chosen one fails later. No state is kept here,
 * so the caller has to hold on to the same list between choose and next.
 */
#include "graphics.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace Graphics {

std::optional<Backend> parse(QStringView name)
{
    // Matching goes through nameOf, so each name is spelt once; a backend missing from this list
    // could not be asked for by name.
    for (const Backend backend : {Backend::Direct3D11, Backend::OpenGL, Backend::Software}) {
        if (name.compare(nameOf(backend), Qt::CaseInsensitive) == 0)
            return backend;
    }
    return std::nullopt;
}

QString nameOf(Backend backend)
{
    switch (backend) {
    case Backend::Direct3D11: return QStringLiteral("d3d11");
    case Backend::OpenGL: return QStringLiteral("opengl");
    case Backend::Software: return QStringLiteral("software");
    }
    return QString();
}

QSGRendererInterface::GraphicsApi apiOf(Backend backend)
{
    switch (backend) {
    case Backend::Direct3D11: return QSGRendererInterface::Direct3D11;
    case Backend::OpenGL: return QSGRendererInterface::OpenGL;
    case Backend::Software: return QSGRendererInterface::Software;
    }
    return QSGRendererInterface::Software;
}

QList<Backend> candidates(std::optional<Backend> requested, const Environment &environment)
{
    QList<Backend> usual;
    if (environment.offscreen)
        usual = {Backend::Software};
    else if (environment.windows && environment.wine)
        usual = {Backend::OpenGL, Backend::Software};
    else if (environment.windows)
        usual = {Backend::Direct3D11, Backend::OpenGL, Backend::Software};
    else
        usual = {Backend::OpenGL, Backend::Software};

    QList<Backend> order;
    // Asked for by name, it is tried even where it is not usual (Direct3D 11 under Wine, to see
    // it fail); elsewhere than Windows there is no Direct3D to try.
    if (requested && !environment.offscreen && (environment.windows || *requested != Backend::Direct3D11))
        order.append(*requested);
    // Skips the one already put first, so no backend is tried twice: OpenGL requested on plain
    // Windows gives OpenGL, Direct3D11, Software.
    for (const Backend backend : usual) {
        if (!order.contains(backend))
            order.append(backend);
    }
    return order;
}

Backend choose(const QList<Backend> &candidates, const std::function<bool(Backend)> &starts)
{
    // Software is taken without calling the probe, so candidates listed after it are not reached.
    for (const Backend backend : candidates) {
        if (backend == Backend::Software || starts(backend))
            return backend;
    }
    return Backend::Software;
}

std::optional<Backend> next(const QList<Backend> &candidates, Backend failed)
{
    // An unknown backend gives -1 and the last one has no successor; both end the search. With
    // OpenGL, Software, a failed OpenGL gives Software and a failed Software gives nothing.
    const qsizetype at = candidates.indexOf(failed);
    if (at < 0 || at + 1 >= candidates.size())
        return std::nullopt;
    return candidates.at(at + 1);
}

bool startsDirect3D11(); // platform file

bool starts(Backend backend)
{
    switch (backend) {
    case Backend::Direct3D11:
        return startsDirect3D11();
    case Backend::OpenGL: {
        // A context made current on an offscreen surface: what the scene graph needs first.
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        // The surface takes the format the context really got, since makeCurrent needs the two to
        // be compatible.
        surface.setFormat(context.format());
        surface.create();
        const bool current = surface.isValid() && context.makeCurrent(&surface);
        // Declared later, the surface is destroyed before the context, so the context lets go of
        // it first.
        if (current)
            context.doneCurrent();
        return current;
    }
    case Backend::Software:
        return true;
    }
    return false;
}

} // namespace Graphics
