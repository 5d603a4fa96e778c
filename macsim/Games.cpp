// Sample games: bundles in /Applications (a Mac game, one in a Games folder, a
// launcher and an application that is no game) and one in the Steam library.
// Their executable is macsim-app, which runs until it is ended.
#include "MacSim.h"
#include "SampleApp.h"

using namespace MacSim;

namespace {

struct Game
{
    const char *folder; // below the root, or below the home folder with "~/"
    const char *name;
    const char *identifier;
    const char *category;
};

const Game kApps[] = {
    {"/Applications", "Star Courier", "com.lanternworks.starcourier", "public.app-category.action-games"},
    {"/Applications/Games", "Tiny Farm", "net.meadowsoft.tinyfarm", "public.app-category.simulation-games"},
    {"/Applications", "Steam", "com.valvesoftware.steam", "public.app-category.games"},
    {"/Applications", "Notes Pad", "com.example.notespad", "public.app-category.productivity"},
    {"~/Library/Application Support/Steam/steamapps/common/Hollow Depths", "Hollow Depths",
     "com.cavernstudio.hollowdepths", ""},
};

void layout(const InitContext &ctx)
{
    for (const Game &app : kApps) {
        QVariantMap more;
        if (*app.category)
            more.insert(QStringLiteral("LSApplicationCategoryType"), QString::fromUtf8(app.category));
        SampleApp::makeIn(ctx, QString::fromUtf8(app.folder), QString::fromUtf8(app.name),
                          QString::fromUtf8(app.identifier), more);
    }
}

} // namespace

MACSIM_LAYOUT(layout);
