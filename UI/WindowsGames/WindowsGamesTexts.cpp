/*
 * Turns plain values into the page's wording. The functions keep no state apart from the guide
 * cards, and the model passes bottlesLabel(), rosettaMissing() and guide() on to QML.
 */
#include "WindowsGamesTexts.h"

#include "Boost/WindowsGames.h"

namespace WindowsGamesTexts {

QString tagText(const CompatTool &tool)
{
    if (!tool.installed)
        return QStringLiteral("Not installed");
    // The version is optional and matters just for an installed tool: 24.0 gives "v24.0", none
    // gives "Installed".
    return tool.version ? QStringLiteral("v") + *tool.version : QStringLiteral("Installed");
}

TagKind::Kind tagKind(const CompatTool &tool)
{
    return tool.installed ? TagKind::Outline : TagKind::Plain;
}

QString programsLine(const QStringList &programs)
{
    if (programs.isEmpty())
        return QString();
    // mid(0, 10) takes the whole list when it is shorter. Twelve programs give ten names and the
    // ellipsis; exactly ten give no ellipsis.
    QString line = QStringLiteral("Installed: ") + programs.mid(0, 10).join(QStringLiteral(", "));
    if (programs.size() > 10)
        line += QStringLiteral("\u2026");
    return line;
}

QString bottlesLabel(qsizetype count)
{
    return QStringLiteral("Bottles (%1)").arg(count);
}

bool rosettaMissing(bool appleSilicon, const std::optional<bool> &rosetta)
{
    // An optional equals false just when it holds false; an empty one compares unequal. Writing
    // !rosetta would turn this round: true while undetermined, false when known to be missing.
    return appleSilicon && rosetta == false;
}

const QList<Guide> &guide()
{
    // Built on the first call and kept, so the returned reference stays valid while the program
    // runs. The anti-cheat names are joined at that moment, not while globals are set up, whose
    // order across source files is not fixed.
    static const QList<Guide> cards = {
        {QStringLiteral("Graphics backend"),
         QStringLiteral("D3DMetal (Apple's layer) for DirectX 11 and 12 games: usually the fastest. DXVK for older "
                        "DirectX 9\u201311 games or when D3DMetal shows glitches. Set it per bottle in CrossOver "
                        "(Advanced Settings) or Whisky (Bottle Configuration).")},
        {QStringLiteral("MSync / ESync"),
         QStringLiteral("Turn MSync on (ESync if MSync isn't offered): it cuts the CPU cost of game threads talking "
                        "to each other, which helps busy games. Turn it off if a game hangs on start.")},
        {QStringLiteral("MetalFX upscaling"),
         QStringLiteral("Where the game offers FSR or DLSS, CrossOver and Whisky can map DLSS to MetalFX on Apple "
                        "silicon: render lower and upscale for a big FPS gain with little quality loss.")},
        {QStringLiteral("Retina / high resolution"),
         QStringLiteral("Leave high resolution mode off for performance: rendering at full Retina resolution costs "
                        "a lot of GPU. Use the game's own resolution and render scale instead.")},
        {QStringLiteral("One game per bottle"),
         QStringLiteral("Keep big games in their own bottle so settings and Windows versions don't clash; a clean "
                        "bottle is the first fix when a game breaks after an update.")},
        {QStringLiteral("Won't run at all"),
         QStringLiteral("Games with kernel-level anti-cheat are blocked under Wine on a Mac, whatever the settings: ")
             + WindowsGames::blockedByAntiCheat.join(QStringLiteral(", "))
             + QStringLiteral(". Use cloud gaming (GeForce NOW, Xbox Cloud) for those.")},
    };
    return cards;
}

} // namespace WindowsGamesTexts
