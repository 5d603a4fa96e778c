/*
 * Decodes one catalog entry from JSON and encodes it back. Decoding stops at the first fault with
 * a CatalogError, and the place named in its text is built up as more of the entry becomes known.
 * The risk word is kept as text, so riskLevel can settle on a level without changing what is
 * written back.
 */
#include "Tweaks/TweakDefinition.h"

#include "Tweaks/CatalogError.h"
#include "Tweaks/JsonFields.h"

#include <QJsonArray>

using namespace JsonFields;

Risk TweakDefinition::riskLevel() const
{
    // Both an absent and an unknown word end as low: "severe" gives nothing from riskFromText, and
    // the second fallback turns that into Risk::low.
    return riskFromText(risk.value_or(QStringLiteral("low"))).value_or(Risk::low);
}

TweakDefinition TweakDefinition::fromJson(const QJsonValue &value, qsizetype index)
{
    // Counted from 1 for the reader, so index 0 becomes "tweak 1".
    QString where = QStringLiteral("tweak %1").arg(index + 1);
    if (!value.isObject())
        throw CatalogError(QStringLiteral("%1 must be an object").arg(where));
    const QJsonObject o = value.toObject();
    // Done before the id is checked, so that the errors below can name the entry; an id that is
    // not text is left out of the label.
    if (o.value(QStringLiteral("id")).isString())
        where += QStringLiteral(" (\"%1\")").arg(o.value(QStringLiteral("id")).toString());
    TweakDefinition t;
    t.id = text(o, QStringLiteral("id"), where);
    t.name = text(o, QStringLiteral("name"), where);
    t.description = text(o, QStringLiteral("description"), where);
    t.category = text(o, QStringLiteral("category"), where);
    t.risk = optionalText(o, QStringLiteral("risk"), where);
    t.recommended = optionalBool(o, QStringLiteral("recommended"), where);
    t.logout = optionalBool(o, QStringLiteral("logout"), where);
    t.reboot = optionalBool(o, QStringLiteral("reboot"), where);
    t.persistent = optionalBool(o, QStringLiteral("persistent"), where);
    t.requires_ = optionalTexts(o, QStringLiteral("requires"), where);
    t.why = optionalText(o, QStringLiteral("why"), where);
    t.caution = optionalText(o, QStringLiteral("caution"), where);
    t.confirm = optionalText(o, QStringLiteral("confirm"), where);
    const QJsonValue actions = o.value(QStringLiteral("actions"));
    // A null counts as missing, while an empty list passes and gives a tweak without actions.
    if (actions.isUndefined() || actions.isNull())
        throw CatalogError(QStringLiteral("%1: the key \"actions\" is missing").arg(where));
    if (!actions.isArray())
        throw CatalogError(QStringLiteral("%1: \"actions\" must be a list of actions").arg(where));
    const QJsonArray list = actions.toArray();
    // The order must be kept, because the engine matches saved states to actions by position.
    for (qsizetype i = 0; i < list.size(); ++i)
        t.actions << ActionDefinition::fromJson(list[i], QStringLiteral("%1, action %2").arg(where).arg(i + 1));
    return t;
}

QJsonObject TweakDefinition::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("description"), description},
                  {QStringLiteral("category"), category}};
    put(o, QStringLiteral("risk"), risk);
    put(o, QStringLiteral("recommended"), recommended);
    put(o, QStringLiteral("logout"), logout);
    put(o, QStringLiteral("reboot"), reboot);
    put(o, QStringLiteral("persistent"), persistent);
    // An empty list is still written as [], while an absent one leaves the key out.
    if (requires_)
        o.insert(QStringLiteral("requires"), QJsonArray::fromStringList(*requires_));
    put(o, QStringLiteral("why"), why);
    put(o, QStringLiteral("caution"), caution);
    put(o, QStringLiteral("confirm"), confirm);
    QJsonArray list;
    for (const ActionDefinition &a : actions)
        list.append(a.toJson());
    o.insert(QStringLiteral("actions"), list);
    return o;
}
