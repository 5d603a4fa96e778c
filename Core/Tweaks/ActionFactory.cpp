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

[[noreturn]] void bad(const QString &reason)
{
    throw ZorError::definition(reason);
}

void requireFinite(const std::optional<JSONValue> &v, const QString &what)
{
    if (v && v->isNumber() && !std::isfinite(v->toNumber()))
        bad(QStringLiteral("%1 is not a finite number").arg(what));
}

qint64 integer(const JSONValue &v, const QString &what)
{
    requireFinite(v, what);
    const auto n = NumberText::truncated(v.toNumber());
    if (!n)
        bad(QStringLiteral("%1 is outside the 64-bit integer range").arg(what));
    return *n;
}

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
    const QString where = *d.domain + QStringLiteral(" \u203A ") + *d.key;
    requireFinite(d.value, QStringLiteral("the value of ") + where);
    requireFinite(d.revertValue, QStringLiteral("the revert value of ") + where);
    requireFinite(d.absentMeans, QStringLiteral("the absent value of ") + where);
    const QString type = defaultsType(d);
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
    const QString where = QStringLiteral("pmset ") + *d.setting;
    const qint64 value = integer(*d.value, QStringLiteral("the value of ") + where);
    std::optional<qint64> revert;
    if (d.revertValue && d.revertValue->isNumber())
        revert = integer(*d.revertValue, QStringLiteral("the revert value of ") + where);
    return std::make_shared<PmsetAction>(*d.setting, value, d.scope.value_or(QStringLiteral("-a")), revert);
}

ActionPtr sysctl(const ActionDefinition &d)
{
    if (!d.name || !d.value || !d.value->isNumber())
        bad(QStringLiteral("sysctl action needs name and a numeric value"));
    return std::make_shared<SysctlAction>(*d.name, integer(*d.value, QStringLiteral("the value of sysctl ") + *d.name));
}

ActionPtr shell(const ActionDefinition &d)
{
    if (!d.apply || !d.check)
        bad(QStringLiteral("shell action needs apply and check"));
    return std::make_shared<ShellAction>(*d.apply, d.undo, *d.check, d.admin.value_or(false));
}

ActionPtr restart(const ActionDefinition &d)
{
    if (!d.process)
        bad(QStringLiteral("restart action needs process"));
    return std::make_shared<RestartAction>(*d.process);
}

} // namespace

namespace ActionFactory {

ActionPtr make(const ActionDefinition &def)
{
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
