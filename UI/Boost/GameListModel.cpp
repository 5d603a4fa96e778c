/*
 * Builds one row per game of the boost model, each a map of finished card values keyed by the
 * game's path. A change to the games, the session, the Auto list or the running applications
 * triggers an update, for which rowsOf reads the whole state afresh. Views then ask by role, and
 * derivedData turns the role into its name and looks that up in the row's map.
 */
#include "GameListModel.h"

#include "BoostModel.h"

#include "Platform/Workspace.h"

QString GameListModel::headingText(int games)
{
    return QStringLiteral("Your games (%1)").arg(games);
}

// Active wins over running, so a card shows one tag at most.
QString GameListModel::status(bool active, bool running)
{
    if (active)
        return QStringLiteral("Boosting");
    return running ? QStringLiteral("Running") : QString();
}

bool GameListModel::reveal(const QString &path) const
{
    // The path comes from the view, so it must match a listed row before the Finder is asked.
    for (const Row &r : rows())
        if (r.key == path)
            return Workspace::revealFile(path);
    return false;
}

void GameListModel::watch(AppModel *model)
{
    BoostModel *boost = model->boost();
    for (auto signal : {&BoostModel::gamesChanged, &BoostModel::sessionChanged, &BoostModel::autoBoostChanged,
                        &BoostModel::runningChanged})
        connect(boost, signal, this, &GameListModel::update);
}

QList<KeyedRows::Row> GameListModel::rowsOf(const AppModel &model) const
{
    const BoostModel &boost = *model.boost();
    const QStringList autoBoost = boost.autoBoost();
    QList<Row> rows;
    for (const GameEntry &g : boost.games()) {
        const bool active = boost.session() && boost.session()->gamePath == g.path;
        // Skipped for the boosted game, which shows "Boosting" whether or not a process is found.
        const bool running = !active && boost.isRunning(g).has_value();
        const QVariantMap row{
            {QStringLiteral("name"), g.name},
            {QStringLiteral("path"), g.path},
            {QStringLiteral("source"), g.source},
            {QStringLiteral("sourcePlain"), g.source == QLatin1String("Launcher")},
            {QStringLiteral("status"), status(active, running)},
            {QStringLiteral("active"), active},
            {QStringLiteral("autoOn"), autoBoost.contains(g.path)},
            {QStringLiteral("removable"), g.source == QLatin1String("Added")},
        };
        rows.append({g.path, row});
    }
    return rows;
}

// These names double as the keys of the maps made in rowsOf; a mismatch makes the role read as
// undefined.
QHash<int, QByteArray> GameListModel::derivedRoles() const
{
    return {{NameRole, "name"},         {PathRole, "path"},         {SourceRole, "source"},
            {SourcePlainRole, "sourcePlain"}, {StatusRole, "status"}, {ActiveRole, "active"},
            {AutoOnRole, "autoOn"},     {RemovableRole, "removable"}};
}

QVariant GameListModel::derivedData(const QVariant &value, int role) const
{
    // An unknown role has an empty name, which matches no key and gives an invalid value.
    return value.toMap().value(QString::fromLatin1(derivedRoles().value(role)));
}
