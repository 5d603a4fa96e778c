/*
 * Builds the application list's rows from the uninstall model and derives from them what each row
 * shows. rowsOf packs the raw values of an application into one map, and derivedData unpacks that
 * map by role and puts the date and the size into words. A change of the list, the search or the
 * picked application calls update.
 */
#include "AppRows.h"

#include "UninstallModel.h"
#include "UninstallTexts.h"

void AppRows::watch(AppModel *model)
{
    UninstallModel *uninstall = model->uninstall();
    connect(uninstall, &UninstallModel::appsChanged, this, &AppRows::update);
    connect(uninstall, &UninstallModel::searchChanged, this, &AppRows::update);
    connect(uninstall, &UninstallModel::selectedChanged, this, &AppRows::update);
}

QList<KeyedRows::Row> AppRows::rowsOf(const AppModel &model) const
{
    const UninstallModel &uninstall = *model.uninstall();
    // Empty when nothing is picked, and so equal to no row's bundle path.
    const QString picked = uninstall.selected() ? uninstall.selected()->id() : QString();
    QList<Row> rows;
    for (const InstalledApp &a : uninstall.visible()) {
        // An unknown bundle ID, size or date goes in as an invalid QVariant, which keeps an
        // unmeasured size apart from a size of 0.
        const QVariantMap fields{
            {QStringLiteral("name"), a.name},
            {QStringLiteral("path"), a.url},
            {QStringLiteral("bundleID"), a.bundleID ? QVariant(*a.bundleID) : QVariant()},
            {QStringLiteral("size"), a.size ? QVariant(*a.size) : QVariant()},
            {QStringLiteral("lastUsed"), a.lastUsed ? QVariant(*a.lastUsed) : QVariant()},
            {QStringLiteral("icon"), uninstall.iconOf(a.url)},
            {QStringLiteral("picked"), a.id() == picked},
        };
        rows.append({a.id(), fields});
    }
    return rows;
}

QHash<int, QByteArray> AppRows::derivedRoles() const
{
    return {{UsedRole, "used"}, {SizeRole, "sizeText"}, {IconRole, "icon"}, {PickedRole, "picked"}};
}

QVariant AppRows::derivedData(const QVariant &value, int role) const
{
    const QVariantMap fields = value.toMap();
    switch (role) {
    case UsedRole: {
        const QVariant when = fields.value(QStringLiteral("lastUsed"));
        // The clock is read here and not in rowsOf, so passing time alone does not alter a row's
        // fields.
        return UninstallTexts::used(when.isValid() ? std::optional(when.toDateTime()) : std::nullopt,
                                    QDateTime::currentDateTimeUtc());
    }
    case SizeRole: {
        const QVariant size = fields.value(QStringLiteral("size"));
        return UninstallTexts::size(size.isValid() ? std::optional(size.toLongLong()) : std::nullopt);
    }
    case IconRole:
        return fields.value(QStringLiteral("icon"));
    case PickedRole:
        return fields.value(QStringLiteral("picked"));
    default:
        return QVariant();
    }
}
