#pragma once

#include "TagKind.h"

#include "Boost/CompatTool.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The Windows-games page's texts: each tool's tag, a bottle's programs line, the
// bottles heading and the guide cards.
namespace WindowsGamesTexts {

// "v" and the version when installed with one, "Installed" without, "Not installed".
QString tagText(const CompatTool &tool);
// Outlined in the accent when installed, plain when missing.
TagKind::Kind tagKind(const CompatTool &tool);

// "Installed: " and the first ten programs, "…" right after the tenth when there
// are more; empty without programs.
QString programsLine(const QStringList &programs);

// "Bottles (" and the count ")".
QString bottlesLabel(qsizetype count);

// The Rosetta card shows on Apple silicon while Rosetta 2 is known to be missing.
bool rosettaMissing(bool appleSilicon, const std::optional<bool> &rosetta);

struct Guide
{
    QString title;
    QString text;
};
// The six guide cards in their order; the last names the anti-cheat games.
const QList<Guide> &guide();

} // namespace WindowsGamesTexts
