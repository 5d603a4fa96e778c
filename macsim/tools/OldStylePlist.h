#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The old-style (NeXTSTEP) text form `defaults read` prints.
namespace OldStylePlist {

// A whole value as `defaults read` prints it at the top level: scalars raw,
// collections in the old-style form.
QString topLevel(const QVariant &value);

// A scalar as `defaults read <domain> <key>` prints it.
QString scalar(const QVariant &value);

// Parses the old-style text `defaults write` accepts without a type flag
// ("(a, b)", "{ k = v; }"); nothing when the text is not such a value.
std::optional<QVariant> parse(const QString &text);

} // namespace OldStylePlist
