#pragma once

#include <QString>

#include <optional>

// One compatibility tool for Windows games, found on the Mac or missing. Its id is
// its identity.
struct CompatTool
{
    QString id;
    QString name;
    std::optional<QString> version;
    // Where it was found, as a path on this machine; nothing when missing.
    std::optional<QString> path;
    bool installed = false;
    QString note;

    friend bool operator==(const CompatTool &, const CompatTool &) = default;
};
