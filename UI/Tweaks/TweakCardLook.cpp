#include "TweakCardLook.h"

namespace TweakCardLook {

QList<Tag> tags(const TweakItem &item)
{
    QList<Tag> out;
    const Risk risk = item.riskLevel();
    const Tint riskTint = risk == Risk::high ? Tint::high : risk == Risk::medium ? Tint::medium : Tint::accent;
    out.append({riskText(risk) + QStringLiteral(" risk"), TagKind::Outline, riskTint});
    if (item.applied)
        out.append({item.byZorvek ? QStringLiteral("Applied") : QStringLiteral("Already set"), TagKind::Filled,
                    Tint::accent});
    if (!item.tweak)
        return out;
    const TweakDefinition &def = item.def();
    if (def.reboot.value_or(false))
        out.append({QStringLiteral("Restart"), TagKind::Plain, Tint::none});
    if (def.logout.value_or(false))
        out.append({QStringLiteral("Log out"), TagKind::Plain, Tint::none});
    if (def.persistent == false)
        out.append({QStringLiteral("Resets on restart"), TagKind::Outline, Tint::medium});
    if (item.needsAdmin())
        out.append({QStringLiteral("Admin"), TagKind::Plain, Tint::none});
    if (def.recommended.value_or(false))
        out.append({QStringLiteral("Recommended"), TagKind::Plain, Tint::none});
    return out;
}

bool unfitOff(const TweakItem &item)
{
    return !item.applied && item.unfit.has_value();
}

QString runOn(const QString &label, const QColor &labelColor, const QString &text)
{
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
               .arg(labelColor.name(QColor::HexRgb), label.toHtmlEscaped())
        + body;
}

QString driftLine(int count)
{
    return QString::number(count) + QStringLiteral(" tweak")
        + (count == 1 ? QStringLiteral(" was") : QStringLiteral("s were")) + QStringLiteral(" changed back");
}

QString listIdentity(const QString &riskFilter, bool onlyApplied, bool onlyRecommended)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return (riskFilter.isEmpty() ? QStringLiteral("all") : riskFilter) + QLatin1Char('-') + flag(onlyApplied)
        + QLatin1Char('-') + flag(onlyRecommended);
}

} // namespace TweakCardLook
