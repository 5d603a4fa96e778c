/*
 * Maps report kinds to the text the user sees and back; the way back compares the text with
 * title() for each entry of kKinds, so a kind added to the enum must be added there too to be
 * found.
 */
#include "Monitor/CrashReport.h"

#include <array>

namespace {

constexpr std::array kKinds{CrashReport::Kind::Crash, CrashReport::Kind::Hang, CrashReport::Kind::Panic,
                            CrashReport::Kind::Resource};

} // namespace

QString CrashReport::title(Kind kind)
{
    switch (kind) {
    case Kind::Crash:
        return QStringLiteral("Crash");
    case Kind::Hang:
        return QStringLiteral("Freeze");
    case Kind::Panic:
        return QStringLiteral("Kernel panic");
    case Kind::Resource:
        return QStringLiteral("Too much CPU/memory/disk");
    }
    return {};
}

std::optional<CrashReport::Kind> CrashReport::kindFromTitle(const QString &text)
{
    for (Kind k : kKinds)
        if (title(k) == text)
            return k;
    return std::nullopt;
}
