/*
 * Turns the startup model's listing into rows for a view. Each row's value is a map of display
 * fields, built anew when the listing or the set of busy jobs changes. A role is answered by using
 * its name as the key into that map, so the keys written in rowsOf() and the names in
 * derivedRoles() must stay the same.
 */
#include "StartupListModel.h"

#include "StartupModel.h"

QString StartupListModel::scopeTag(const QString &scope)
{
    if (scope == QLatin1String("user"))
        return QStringLiteral("This account");
    if (scope == QLatin1String("all"))
        return QStringLiteral("All accounts");
    // Every scope but "user" and "all" gets this tag.
    return QStringLiteral("System helper");
}

QString StartupListModel::icon(const QString &scope)
{
    return scope == QLatin1String("system") ? QStringLiteral("gearshape.2") : QStringLiteral("person.crop.circle");
}

QString StartupListModel::detail(const StartupItem &item)
{
    return item.program.isEmpty() ? item.plist : item.program;
}

void StartupListModel::watch(AppModel *model)
{
    connect(model->startup(), &StartupModel::itemsChanged, this, &StartupListModel::update);
    // The busy flag is part of the row's value, so a change of the busy set alone must rebuild the
    // rows too.
    connect(model->startup(), &StartupModel::busyChanged, this, &StartupListModel::update);
}

QList<KeyedRows::Row> StartupListModel::rowsOf(const AppModel &model) const
{
    const StartupModel &startup = *model.startup();
    QList<Row> rows;
    for (const StartupItem &item : startup.items()) {
        const QVariantMap row{
            {QStringLiteral("label"), item.label},
            {QStringLiteral("detail"), detail(item)},
            {QStringLiteral("scopeTag"), scopeTag(item.scope)},
            {QStringLiteral("admin"), item.scope == QLatin1String("system")},
            {QStringLiteral("off"), item.disabled},
            {QStringLiteral("busy"), startup.busy().contains(item.id())},
            {QStringLiteral("icon"), icon(item.scope)},
        };
        rows.append({item.id(), row});
    }
    return rows;
}

QHash<int, QByteArray> StartupListModel::derivedRoles() const
{
    return {{LabelRole, "label"}, {DetailRole, "detail"}, {ScopeTagRole, "scopeTag"}, {AdminRole, "admin"},
            {OffRole, "off"},     {BusyRole, "busy"},     {IconRole, "icon"}};
}

QVariant StartupListModel::derivedData(const QVariant &value, int role) const
{
    // BusyRole, for example, looks up "busy"; a role missing from the table finds nothing and
    // gives an invalid QVariant.
    return value.toMap().value(QString::fromLatin1(derivedRoles().value(role)));
}
