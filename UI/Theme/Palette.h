#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The 25 colours of one theme, each a 0xRRGGBB word addressed by role.
struct Palette
{
    enum Role : int {
        base,
        reserved1,
        fieldHover,
        borderHover,
        border,
        track,
        inset,
        insetHover,
        field,
        text,
        textSecondary,
        textMuted,
        accent,
        onAccent,
        accentLight,
        backdropCenter,
        backdropMid,
        backdropEdge,
        dialogCenter,
        dialogMid,
        dialogEdge,
        cardTop,
        cardBottom,
        accentDeep,
        sidebar,
        count
    };

    std::array<quint32, count> words{};

    quint32 operator[](int role) const { return words[size_t(role)]; }
    bool operator==(const Palette &) const = default;

    static Palette green();
    static Palette orange();

    // "extreme" exactly gives the orange set; any other name the green set.
    static Palette forTheme(const QString &name);

    // The role names, in entry order.
    static const char *roleName(int role);
};
