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
    bool demo = false;                   // --demo: straight into the demo session, no sign-in screen
    std::optional<QString> settingsFile; // --settings <file>: this settings file, made absolute
    std::optional<QString> localeCode;   // --lang <code>: the screens' language for this run only
    QString error; // why the command line cannot be used; empty when it can
    QString helpText;
};

// Reads the command line (the program's name first, as in QCoreApplication::arguments()).
StartOptions parseStartOptions(const QStringList &arguments);
