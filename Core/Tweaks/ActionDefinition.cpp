/*
 * Translates one catalog action between JSON and ActionDefinition. fromJson() reads each known key
 * through the JsonFields helpers, and toJson() writes the same keys back. Both use the same key
 * strings, so a new field has to be added to both or it is lost on the way through.
 */
#include "Tweaks/ActionDefinition.h"

#include "Tweaks/CatalogError.h"
#include "Tweaks/JsonFields.h"

using namespace JsonFields;

// The where text names the action's place in the catalog and goes into the error messages. Keys
// not listed here are not looked at: they raise no error and do not come back from toJson().
ActionDefinition ActionDefinition::fromJson(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw CatalogError(QStringLiteral("%1 must be an object").arg(where));
    const QJsonObject o = value.toObject();
    ActionDefinition a;
    // The only key read as required; the others may be absent and then leave their member empty.
    a.type = text(o, QStringLiteral("type"), where);
    a.domain = optionalText(o, QStringLiteral("domain"), where);
    a.key = optionalText(o, QStringLiteral("key"), where);
    a.valueType = optionalText(o, QStringLiteral("valueType"), where);
    a.value = optionalValue(o, QStringLiteral("value"), where);
    a.revertValue = optionalValue(o, QStringLiteral("revertValue"), where);
    a.absentMeans = optionalValue(o, QStringLiteral("absentMeans"), where);
    a.setting = optionalText(o, QStringLiteral("setting"), where);
    a.scope = optionalText(o, QStringLiteral("scope"), where);
    a.name = optionalText(o, QStringLiteral("name"), where);
    a.apply = optionalText(o, QStringLiteral("apply"), where);
    a.undo = optionalText(o, QStringLiteral("undo"), where);
    a.check = optionalText(o, QStringLiteral("check"), where);
    // Kept optional so that a missing flag stays distinct from false; ActionFactory treats both as
    // false.
    a.admin = optionalBool(o, QStringLiteral("admin"), where);
    a.process = optionalText(o, QStringLiteral("process"), where);
    return a;
}

QJsonObject ActionDefinition::toJson() const
{
    // The type is written unconditionally, since fromJson() refuses an object without it.
    QJsonObject o{{QStringLiteral("type"), type}};
    put(o, QStringLiteral("domain"), domain);
    put(o, QStringLiteral("key"), key);
    put(o, QStringLiteral("valueType"), valueType);
    put(o, QStringLiteral("value"), value);
    put(o, QStringLiteral("revertValue"), revertValue);
    put(o, QStringLiteral("absentMeans"), absentMeans);
    put(o, QStringLiteral("setting"), setting);
    put(o, QStringLiteral("scope"), scope);
    put(o, QStringLiteral("name"), name);
    put(o, QStringLiteral("apply"), apply);
    put(o, QStringLiteral("undo"), undo);
    put(o, QStringLiteral("check"), check);
    put(o, QStringLiteral("admin"), admin);
    put(o, QStringLiteral("process"), process);
    return o;
}
