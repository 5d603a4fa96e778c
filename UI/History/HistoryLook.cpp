/*
 * Picks an entry's colour and tag from its kind and whether it failed, with failure outranking the
 * kind.
 */
#include "HistoryLook.h"

namespace {

const QString applied = QStringLiteral("Applied");

} // namespace

namespace HistoryLook {

Tint tint(const QString &kind, bool failed)
{
    // Tested first, so a failed "Applied" gets `high` and not `accent`.
    if (failed)
        return Tint::high;
    return kind == applied ? Tint::accent : Tint::info;
}

QString tagText(const QString &kind, bool failed)
{
    return failed ? kind + QStringLiteral(" \u00B7 failed") : kind;
}

TagKind::Kind tagKind(const QString &kind, bool failed)
{
    return !failed && kind == applied ? TagKind::Filled : TagKind::Outline;
}

} // namespace HistoryLook
