#pragma once

#include "graphics.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the terminal is told on its command line.
struct StartOptions
{
    std::optional<Graphics::Backend> graphics; // --graphics d3d11|opengl|software
    bool showHelp = false;
    bool showVersion = false;
    QString error; // why the command line cannot be used; empty when it can
    QString helpText;
};

// Reads the command line (the program's name first, as in QCoreApplication::arguments()).
StartOptions parseStartOptions(const QStringList &arguments);
