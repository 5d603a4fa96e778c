#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The mascot's picture for a mood ("normal", "happy", "thinking", "working", "goodjob",
// "wink", "cool", "surprised"), cut out from its background and kept until cleared.
namespace MascotImages {

// The moods that have pictures, by their raw texts.
inline const QStringList Moods = {QStringLiteral("normal"),  QStringLiteral("happy"),
                                  QStringLiteral("thinking"), QStringLiteral("working"),
                                  QStringLiteral("goodjob"),  QStringLiteral("wink"),
                                  QStringLiteral("cool"),     QStringLiteral("surprised")};

// The accent of the orange palette, whose pictures live in Mascot/extreme/.
inline constexpr quint32 ExtremeAccent = 0xFF7A00;

// "mascot-<mood>", preceded by "extreme/" when the accent is the orange one. Names the
// file below Mascot/ (without ".png") and the cache entry.
QString key(const QString &mood, quint32 accent);

// The current palette's accent word.
quint32 currentAccent();

// The cut-out picture for the current palette's accent, from the resource folder.
// A null image for a text that is not one of the moods, or when the picture is missing
// or unreadable (looked for again next time).
QImage image(const QString &mood);

// The same, from a given resource folder and accent.
QImage image(const QString &mood, const QString &resourceRoot, quint32 accent);

// Forgets the kept pictures, once no view shows them.
void clear();

} // namespace MascotImages
