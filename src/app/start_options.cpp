/*
 * Turns the command line into a StartOptions without acting on it: nothing is printed and the
 * process is not ended, so showing helpText or error is left to the caller. The checks run in a
 * fixed order and the first failure returns at once, keeping the fields set until then. error
 * therefore has to be looked at before the other fields are relied on.
 */
#include "start_options.h"

#include "l10n/strings.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

QString languageCodes()
{
    QStringList codes;
    for (const Strings::Language &language : Strings::supportedLanguages())
        codes.append(language.code);
    return codes.join(QStringLiteral(", "));
}

} // namespace

StartOptions parseStartOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Point-of-sale terminal"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start in the demo session, without signing in."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Read and write the settings in <file> instead of the "
                                                     "usual one (several terminals on one computer)."),
                                      QStringLiteral("file"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("Show the screens in <code> (%1) for this run; the "
                                                 "language in the settings stays as it is.")
                                      .arg(languageCodes()),
                                  QStringLiteral("code"));
    const QCommandLineOption graphics(QStringLiteral("graphics"),
                                      QStringLiteral("Draw with <api>: d3d11 (Windows), opengl or software."),
                                      QStringLiteral("api"));
    parser.addOptions({demo, settings, lang, graphics});

    StartOptions options;
    // Taken after the options are added, so it lists them, and before parsing, so it is filled
    // even when the command line is wrong.
    options.helpText = parser.helpText();
    // Unlike process(), parse() reports a bad command line by its result instead of ending the
    // program.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    // Read ahead of the checks below, so a request for help or the version is still recorded when
    // one of them fails.
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    options.demo = parser.isSet(demo);
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().constFirst());
        return options;
    }
    if (parser.isSet(graphics)) {
        // An option given twice counts with its last value: opengl followed by software draws with
        // software.
        const QString value = parser.value(graphics);
        options.graphics = Graphics::parse(value);
        if (!options.graphics) {
            options.error = QStringLiteral("Unknown graphics interface \"%1\": use d3d11, opengl or software").arg(value);
            return options;
        }
    }
    if (parser.isSet(settings)) {
        // Trimmed first, so a value of blanks is refused like an empty one.
        const QString value = parser.value(settings).trimmed();
        if (value.isEmpty()) {
            options.error = QStringLiteral("--settings needs the path of a settings file");
            return options;
        }
        // A path that does not exist yet is no folder and passes, so a new settings file can be
        // named.
        if (QFileInfo(value).isDir()) {
            options.error = QStringLiteral("\"%1\" is a folder: --settings needs the path of a settings file").arg(value);
            return options;
        }
        // Absolute, so the log and the diagnostics name the file whatever folder the program runs in.
        options.settingsFile = QFileInfo(value).absoluteFilePath();
    }
    if (parser.isSet(lang)) {
        // Lower case before the lookup, so DE is looked up as de; the error message quotes the
        // value as it was typed.
        const QString value = parser.value(lang).trimmed().toLower();
        if (!Strings::isSupported(value)) {
            options.error = QStringLiteral("Unknown language \"%1\": use %2").arg(parser.value(lang), languageCodes());
            return options;
        }
        options.localeCode = value;
    }
    return options;
}
