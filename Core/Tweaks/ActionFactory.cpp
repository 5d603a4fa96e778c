/*
 * Turns a parsed action definition into the action object its type names. make() picks one builder
 * per type; each builder first checks that the keys it needs are present, then the contents of the
 * texts and numbers, and only then constructs the action. Failures leave through bad() as a
 * ZorError, so a returned action has passed its builder's checks. The order matters because later
 * steps dereference the optionals tested first.
 */
#include "Tweaks/ActionFactory.h"

#include "System/ZorError.h"
#include "Tweaks/DefaultsAction.h"
#include "Tweaks/NumberText.h"
#include "Tweaks/PmsetAction.h"
#include "Tweaks/RestartAction.h"
#include "Tweaks/ShellAction.h"
#include "Tweaks/SysctlAction.h"

#include <cmath>

namespace {

// Being noreturn, it lets callers use an optional right after the check and lets make() end
// without a return.
[[noreturn]] void bad(const QString &reason)
{
    throw ZorError::definition(reason);
}

// An absent value or one that is not a number passes; whether it is required is the builder's
// question.
void requireFinite(const std::optional<JSONValue> &v, const QString &what)
{
    if (v && v->isNumber() && !std::isfinite(v->toNumber()))
        bad(QStringLiteral("%1 is not a finite number").arg(what));
}

// A text that becomes a command argument: the program would see it cut at a NUL.
void requireNoNul(const std::optional<QString> &text, const char *field, const char *kind)
{
    if (text && text->contains(QChar(0)))
        bad(QStringLiteral("the %1 of a %2 action holds a NUL character").arg(QLatin1String(field), QLatin1String(kind)));
}

void requireNoNul(const std::optional<JSONValue> &value, const char *field, const char *kind)
{
    // Only text can hold a NUL. The explicit optional of QString selects the overload above, so
    // this does not call itself.
    if (value && value->isText())
        requireNoNul(std::optional<QString>(value->toText()), field, kind);
}

qint64 integer(const JSONValue &v, const QString &what)
{
    // Checked first, so that an infinity or NaN is reported as not finite and not as out of range.
    requireFinite(v, what);
    const auto n = NumberText::truncated(v.toNumber());
    if (!n)
        bad(QStringLiteral("%1 is outside the 64-bit integer range").arg(what));
    return *n;
}

// The type given by the definition wins, otherwise it follows from the value: true gives bool, 3
// gives int, 0.5 gives float and a text gives string. It dereferences d.value, so the caller must
// have checked that it is present.
QString defaultsType(const ActionDefinition &d)
{
    if (d.valueType)
        return *d.valueType;
    if (d.value->isBool())
        return QStringLiteral("bool");
    if (d.value->isNumber())
        return NumberText::isWhole(d.value->toNumber()) ? QStringLiteral("int") : QStringLiteral("float");
    return QStringLiteral("string");
}

ActionPtr defaults(const ActionDefinition &d)
{
    if (!d.domain || !d.key || !d.value)
        bad(QStringLiteral("defaults action needs domain, key and value"));
    requireNoNul(d.domain, "domain", "defaults");
    requireNoNul(d.key, "key", "defaults");
    requireNoNul(d.valueType, "valueType", "defaults");
    requireNoNul(d.value, "value", "defaults");
    requireNoNul(d.revertValue, "revertValue", "defaults");
    // Names the setting in error messages, as domain › key.
    const QString where = *d.domain + QStringLiteral(" \u203A ") + *d.key;
    requireFinite(d.value, QStringLiteral("the value of ") + where);
    requireFinite(d.revertValue, QStringLiteral("the revert value of ") + where);
    requireFinite(d.absentMeans, QStringLiteral("the absent value of ") + where);
    // The type comes from the value to apply and holds for the revert value too: with value 1 and
    // no valueType, a revert value is checked as an int.
    const QString type = defaultsType(d);
    // The converted text is thrown away; the call only shows at build time whether the value can
    // be written as that type.
    if (!NumberText::defaultsText(*d.value, type))
        bad(QStringLiteral("the value of %1 is outside the 64-bit integer range").arg(where));
    if (d.revertValue && !NumberText::defaultsText(*d.revertValue, type))
        bad(QStringLiteral("the revert value of %1 is outside the 64-bit integer range").arg(where));
    return std::make_shared<DefaultsAction>(*d.domain, *d.key, type, *d.value, d.revertValue, d.absentMeans);
}

ActionPtr pmset(const ActionDefinition &d)
{
    if (!d.setting || !d.value || !d.value->isNumber())
        bad(QStringLiteral("pmset action needs setting and a numeric value"));
    requireNoNul(d.setting, "setting", "pmset");
    requireNoNul(d.scope, "scope", "pmset");
    const QString where = QStringLiteral("pmset ") + *d.setting;
    const qint64 value = integer(*d.value, QStringLiteral("the value of ") + where);
    // Stays empty when the definition has no numeric revert value; one of another kind raises no
    // error.
    std::optional<qint64> revert;
    if (d.revertValue && d.revertValue->isNumber())
        revert = integer(*d.revertValue, QStringLiteral("the revert value of ") + where);
    // Without a scope the setting applies to all power sources, which is pmset's -a.
    return std::make_shared<PmsetAction>(*d.setting, value, d.scope.value_or(QStringLiteral("-a")), revert);
}

ActionPtr sysctl(const ActionDefinition &d)
{
    if (!d.name || !d.value || !d.value->isNumber())
        bad(QStringLiteral("sysctl action needs name and a numeric value"));
    requireNoNul(d.name, "name", "sysctl");
    // The value is reduced to a 64-bit integer, and a revertValue in the definition is not read
    // for this type.
    return std::make_shared<SysctlAction>(*d.name, integer(*d.value, QStringLiteral("the value of sysctl ") + *d.name));
}

ActionPtr shell(const ActionDefinition &d)
{
    // The undo command may be missing and is passed on as an empty optional.
    if (!d.apply || !d.check)
        bad(QStringLiteral("shell action needs apply and check"));
    requireNoNul(d.apply, "apply", "shell");
    requireNoNul(d.undo, "undo", "shell");
    requireNoNul(d.check, "check", "shell");
    // Runs without administrator rights unless the definition asks for them.
    return std::make_shared<ShellAction>(*d.apply, d.undo, *d.check, d.admin.value_or(false));
}

ActionPtr restart(const ActionDefinition &d)
{
    if (!d.process)
        bad(QStringLiteral("restart action needs process"));
    requireNoNul(d.process, "process", "restart");
    return std::make_shared<RestartAction>(*d.process);
}

} // namespace

namespace ActionFactory {

ActionPtr make(const ActionDefinition &def)
{
    // Types match in any letter case, so Defaults and defaults are the same; the error below
    // quotes the original spelling.
    const QString type = def.type.toLower();
    if (type == QLatin1String("defaults"))
        return defaults(def);
    if (type == QLatin1String("pmset"))
        return pmset(def);
    if (type == QLatin1String("sysctl"))
        return sysctl(def);
    if (type == QLatin1String("shell"))
        return shell(def);
    if (type == QLatin1String("restart"))
        return restart(def);
    bad(QStringLiteral("unknown action type '%1'").arg(def.type));
}

} // namespace ActionFactory
