#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One release of the update feed: the signed payload of the feed's answer.
struct UpdateInfo
{
    QString version;   // dotted numbers such as 1.4.2
    QString released;  // carried as text, never interpreted
    QString url;       // absolute address of the release's zip archive
    qint64 size = 0;   // exact byte length of the archive
    QString sha256;    // 64 hexadecimal digits, either letter case
    QStringList notes; // one line each

    // Decodes a JSON object with all six keys, each of its type; keys not listed
    // are ignored. Throws std::runtime_error with the decoding error's text.
    static UpdateInfo fromJson(const QByteArray &json);

    // The JSON object with the keys in field order.
    QByteArray toJson() const;

    friend bool operator==(const UpdateInfo &, const UpdateInfo &) = default;
};
