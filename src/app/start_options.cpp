#include "start_options.h"

#include <QCommandLineParser>

StartOptions parseStartOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Point-of-sale terminal"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption graphics(QStringLiteral("graphics"),
                                      QStringLiteral("Draw with <api>: d3d11 (Windows), opengl or software."),
                                      QStringLiteral("api"));
    parser.addOption(graphics);

    StartOptions options;
    options.helpText = parser.helpText();
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().constFirst());
        return options;
    }
    if (parser.isSet(graphics)) {
        const QString value = parser.value(graphics);
        options.graphics = Graphics::parse(value);
        if (!options.graphics)
            options.error = QStringLiteral("Unknown graphics interface \"%1\": use d3d11, opengl or software").arg(value);
    }
    return options;
}
