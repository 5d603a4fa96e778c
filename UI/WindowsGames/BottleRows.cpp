/*
 * Turns the model's bottles into keyed rows and asks for an update whenever the bottles change.
 * rowsOf() packs each bottle into one map, and derivedData() later picks a single field out of
 * that map by the role's name.
 */
#include "BottleRows.h"

#include "WindowsGamesModel.h"
#include "WindowsGamesTexts.h"

void BottleRows::watch(AppModel *model)
{
    connect(model->windowsGames(), &WindowsGamesModel::bottlesChanged, this, &BottleRows::update);
}

QList<KeyedRows::Row> BottleRows::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const WineBottle &b : model.windowsGames()->bottles()) {
        QVariantList settings;
        // Each pair becomes a small map in a list, which keeps the order in which the settings are
        // iterated.
        for (const auto &[key, value] : b.settings)
            settings << QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
        const QVariantMap fields{
            {QStringLiteral("name"), b.name},
            {QStringLiteral("app"), b.app},
            {QStringLiteral("programs"), WindowsGamesTexts::programsLine(b.programs)},
            {QStringLiteral("settings"), settings},
        };
        rows.append({b.id, fields});
    }
    return rows;
}

QHash<int, QByteArray> BottleRows::derivedRoles() const
{
    return {{NameRole, "name"}, {AppRole, "app"}, {ProgramsRole, "programs"}, {SettingsRole, "settings"}};
}

QVariant BottleRows::derivedData(const QVariant &value, int role) const
{
    // The role name doubles as the field key, so both spellings must match those in rowsOf(). An
    // unknown role has no name and gives an invalid value.
    const QByteArray name = derivedRoles().value(role);
    return name.isEmpty() ? QVariant() : value.toMap().value(QString::fromLatin1(name));
}
