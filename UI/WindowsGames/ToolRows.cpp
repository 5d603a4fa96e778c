/*
 * Builds the tool cards from WindowsGamesModel: toolsChanged leads to update(), rowsOf() packs
 * each tool into a map under its id, and derivedData() reads single fields back out of that map.
 */
#include "ToolRows.h"

#include "WindowsGamesModel.h"
#include "WindowsGamesTexts.h"

void ToolRows::watch(AppModel *model)
{
    connect(model->windowsGames(), &WindowsGamesModel::toolsChanged, this, &ToolRows::update);
}

QList<KeyedRows::Row> ToolRows::rowsOf(const AppModel &model) const
{
    const WindowsGamesModel &games = *model.windowsGames();
    QList<Row> rows;
    for (const CompatTool &t : games.tools()) {
        const QVariantMap fields{
            {QStringLiteral("name"), t.name},
            {QStringLiteral("note"), t.note},
            {QStringLiteral("tag"), WindowsGamesTexts::tagText(t)},
            {QStringLiteral("tagKind"), int(WindowsGamesTexts::tagKind(t))},
            {QStringLiteral("installed"), t.installed},
            {QStringLiteral("icon"), games.iconOf(t.id)},
        };
        rows.append({t.id, fields});
    }
    return rows;
}

QHash<int, QByteArray> ToolRows::derivedRoles() const
{
    // These names are also the keys of the map in rowsOf(), so both must be spelled alike.
    return {{NameRole, "name"}, {NoteRole, "note"},           {TagRole, "tag"},
            {TagKindRole, "tagKind"}, {InstalledRole, "installed"}, {IconRole, "icon"}};
}

QVariant ToolRows::derivedData(const QVariant &value, int role) const
{
    // TagRole gives "tag" and reads that key; an unknown role gives an empty name and an invalid
    // QVariant.
    const QByteArray name = derivedRoles().value(role);
    return name.isEmpty() ? QVariant() : value.toMap().value(QString::fromLatin1(name));
}
