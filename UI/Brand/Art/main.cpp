/*
 * Command-line tool that either prints the wordmark's outlines or renders the mascot pictures, one
 * green and one orange per mood. It exits with 0 on success, 1 when a folder or picture cannot be
 * written, and 2 for wrong arguments.
 */
#include "Brand/Art/MascotArt.h"
#include "Brand/Art/WordmarkArt.h"
#include "Brand/MascotImages.h"

#include <QDir>
#include <QCoreApplication>
#include <QTextStream>

// Regenerates the brand's art:
//   brand-art mascots <Resources/Mascot>   writes mascot-<mood>.png and extreme/mascot-<mood>.png
//   brand-art wordmark                     prints the letters' outline texts for LogoGeometry
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    // value(1) gives an empty string when the argument is missing, so a bare call ends at the
    // usage text.
    if (args.value(1) == QLatin1String("wordmark")) {
        for (const QPainterPath &glyph : WordmarkArt::glyphs())
            out << WordmarkArt::outlineText(glyph) << "\n";
        return 0;
    }
    if (args.value(1) == QLatin1String("mascots") && args.size() == 3) {
        const QString folder = args[2];
        // mkpath also creates the missing parents, so this one call covers both output folders.
        if (!QDir().mkpath(folder + QStringLiteral("/extreme")))
            return 1;
        for (const QString &mood : MascotImages::Moods) {
            const QString name = QStringLiteral("/mascot-") + mood + QStringLiteral(".png");
            if (!MascotArt::render(mood, MascotArt::green()).save(folder + name)
                || !MascotArt::render(mood, MascotArt::orange()).save(folder + QStringLiteral("/extreme") + name))
                return 1;
        }
        return 0;
    }
    QTextStream(stderr) << "usage: brand-art mascots <folder> | brand-art wordmark\n";
    return 2;
}
