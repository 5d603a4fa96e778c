/*
 * Saves one picture of the gallery scene from the command line. It settles the render loop and the
 * renderer before the application object exists, parses the arguments, sets up the environment and
 * fonts, then lets GalleryShot load and grab the scene. The exit code is 0 for a written picture
 * and 1 when loading or saving fails.
 */
#include "GalleryShot.h"
#include "SceneRenderer.h"
#include "ZorFont.h"

#include "Platform/SystemRoot.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

// Renders the gallery scene to PNG: zorvek-gallery [--theme dark|extreme] [--settle ms] out.png
int main(int argc, char **argv)
{
    // Under Xvfb the threaded render loop never advances animations: there is no vsync.
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    SceneRenderer::choose();
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("theme"), QStringLiteral("Theme name: dark or extreme."), QStringLiteral("name"),
                    QStringLiteral("dark")});
    args.addOption({QStringLiteral("settle"), QStringLiteral("Milliseconds to run before grabbing."),
                    QStringLiteral("ms"), QStringLiteral("1600")});
    args.addPositionalArgument(QStringLiteral("out.png"), QStringLiteral("Picture to write."));
    args.process(app);
    // showHelp ends the process with code 2, so below this point exactly one positional argument
    // exists.
    if (args.positionalArguments().size() != 1)
        args.showHelp(2);

    SystemRoot::exportToEnvironment();
    ZorFont::registerFonts();
    GalleryShot shot(args.value(QStringLiteral("theme")));
    if (!shot.error().isEmpty()) {
        std::fprintf(stdout, "%s", qPrintable(shot.error()));
        return 1;
    }
    // toInt gives 0 for text that is not a number, and the grab then has no settling time.
    const QImage image = shot.grab(args.value(QStringLiteral("settle")).toInt());
    const QString out = args.positionalArguments().first();
    if (image.isNull() || !image.save(out)) {
        std::fprintf(stdout, "could not write %s\n", qPrintable(out));
        return 1;
    }
    std::fprintf(stdout, "%s\n", qPrintable(out));
    return 0;
}
