/*
 * Gives QML a stateless singleton of helper calls that pass their arguments to the look and figure
 * classes and convert the results into types QML can use. Enum tints become colour names, tag
 * structs become maps, and a QVariant from a view is unpacked into a TweakItem first. Nothing is
 * cached, so a view has to call again when its inputs change.
 */
#include "ShellRules.h"

#include "AppModel.h"
#include "ConfirmAlert.h"
#include "HistoryLook.h"
#include "PageRoute.h"
#include "SidebarFigures.h"
#include "TweakCardLook.h"

#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/Paths.h"

namespace {

// The names must match those the views look up. The return after the switch covers a value outside
// the enum.
QString tintName(HistoryLook::Tint tint)
{
    switch (tint) {
    case HistoryLook::Tint::accent:
        return QStringLiteral("accent");
    case HistoryLook::Tint::info:
        return QStringLiteral("info");
    case HistoryLook::Tint::high:
        return QStringLiteral("high");
    }
    return QString();
}

// Here none is a real case: it leaves the switch and gives the same empty text as an unknown
// value.
QString tintName(TweakCardLook::Tint tint)
{
    switch (tint) {
    case TweakCardLook::Tint::accent:
        return QStringLiteral("accent");
    case TweakCardLook::Tint::medium:
        return QStringLiteral("medium");
    case TweakCardLook::Tint::high:
        return QStringLiteral("high");
    case TweakCardLook::Tint::none:
        break;
    }
    return QString();
}

// Tests the exact type, so an undefined value or another type from QML becomes an empty TweakItem.
// Callers must expect an item without a tweak.
TweakItem itemOf(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<TweakItem>() ? value.value<TweakItem>() : TweakItem();
}

} // namespace

QString ShellRules::pageIdentity(const QVariant &page) const
{
    return PageRoute::identity(page.value<Page>());
}

QString ShellRules::pageIdentityOf(const QString &name, const QString &category) const
{
    const std::optional<Page> page = Page::fromName(name, category);
    return page ? PageRoute::identity(*page) : QString();
}

QString ShellRules::alertMessage(const QVariant &item) const
{
    const TweakItem tweak = itemOf(item);
    return tweak.tweak ? ConfirmAlert::message(tweak.def()) : QString();
}

// HistoryLook decides the tint from the kind and the failure flag; tintName() only translates it
// for the views.
QString ShellRules::historyTint(const QString &kind, bool failed) const
{
    return tintName(HistoryLook::tint(kind, failed));
}

QString ShellRules::historyTag(const QString &kind, bool failed) const
{
    return HistoryLook::tagText(kind, failed);
}

int ShellRules::historyTagKind(const QString &kind, bool failed) const
{
    return HistoryLook::tagKind(kind, failed);
}

QString ShellRules::historyTime(const QDateTime &time) const
{
    return HistoryLook::timeText(time);
}

QString ShellRules::appliedLine(int applied, int total) const
{
    return SidebarFigures::appliedLine(applied, total);
}

double ShellRules::appliedShare(int applied, int total) const
{
    return SidebarFigures::share(applied, total);
}

// Keeps the order TweakCardLook::tags() gives. The kind goes out as a plain int, so its enum
// values are part of what the views rely on.
QVariantList ShellRules::tweakTags(const QVariant &item) const
{
    QVariantList out;
    for (const TweakCardLook::Tag &tag : TweakCardLook::tags(itemOf(item)))
        out.append(QVariantMap{{QStringLiteral("text"), tag.text},
                               {QStringLiteral("kind"), int(tag.kind)},
                               {QStringLiteral("tint"), tintName(tag.tint)}});
    return out;
}

bool ShellRules::unfitOff(const QVariant &item) const
{
    return TweakCardLook::unfitOff(itemOf(item));
}

QString ShellRules::runOn(const QString &label, const QColor &labelColor, const QString &text) const
{
    return TweakCardLook::runOn(label, labelColor, text);
}

QString ShellRules::driftLine(int count) const
{
    return TweakCardLook::driftLine(count);
}

// A null model gives an empty text, as does a store without drifted tweaks. Two tweaks named A and
// B give "A, B", with no separator at the end.
QString ShellRules::driftedNames(AppModel *model) const
{
    QStringList names;
    if (model)
        for (const TweakPtr &tweak : model->drifted())
            names << tweak->def().name;
    return names.join(QStringLiteral(", "));
}

QString ShellRules::listIdentity(const QString &riskFilter, bool onlyApplied, bool onlyRecommended) const
{
    return TweakCardLook::listIdentity(riskFilter, onlyApplied, onlyRecommended);
}

void ShellRules::openDataFolder() const
{
    Workspace::openFile(Paths::support());
}

// Converted from a local path to a file URL, since the return type is QUrl and a bare path would
// lack the file scheme.
QUrl ShellRules::documentsFolder() const
{
    return QUrl::fromLocalFile(SystemRoot::homePath(QStringLiteral("Documents")));
}

// Called by the QML engine, which owns the result; the private constructor keeps QML from building
// further ones.
ShellRules *ShellRules::create(QQmlEngine *, QJSEngine *)
{
    return new ShellRules;
}
