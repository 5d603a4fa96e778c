#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The file a user exports and imports: which tweaks are applied.
// {"app": "Zorvek for Mac", "tweaks": [ids...], "version": 1}
struct ProfileFile
{
    QString app = QStringLiteral("Zorvek for Mac");
    qint64 version = 1;
    QStringList tweaks;

    static inline const QString suggestedName = QStringLiteral("Zorvek profile.json");

    // Pretty-printed, keys in sorted order.
    QByteArray encode() const;
    // Nothing unless the bytes are a JSON object with a text "app", an integer
    // "version" and a list of texts "tweaks"; other keys are ignored.
    static std::optional<ProfileFile> decode(const QByteArray &bytes);
};
