/*
 * Turns the store's history into keyed rows and works out how each card looks. A history change
 * runs the base class's `update`; `rowsOf` supplies the rows as field maps, and `derivedData`
 * reads the kind, error and time back out of such a map by name.
 */
#include "HistoryListModel.h"

#include "DateTimeText.h"
#include "HistoryLook.h"
#include "StoreValues.h"

namespace {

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

} // namespace

void HistoryListModel::watch(AppModel *model)
{
    connect(model, &AppModel::historyChanged, this, &HistoryListModel::update);
}

QList<KeyedRows::Row> HistoryListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const ChangeEntry &entry : model.history()) {
        const QVariantMap fields = StoreValues::map(entry);
        // The id is both the row's key and one of its fields, so the map is passed on whole.
        rows.append({fields.value(QStringLiteral("id")).toString(), fields});
    }
    return rows;
}

QHash<int, QByteArray> HistoryListModel::derivedRoles() const
{
    return {{FailedRole, "failed"}, {TintRole, "tint"}, {TagRole, "tag"}, {TagKindRole, "tagKind"}, {TimeRole, "time"}};
}

QVariant HistoryListModel::derivedData(const QVariant &value, int role) const
{
    const QVariantMap fields = value.toMap();
    const QString kind = fields.value(QStringLiteral("kind")).toString();
    // A missing "error" key yields an invalid QVariant, so the change counts as successful; an
    // error that is an empty string is still valid and counts as failed.
    const bool failed = fields.value(QStringLiteral("error")).isValid();
    switch (role) {
    case FailedRole:
        return failed;
    case TintRole:
        return tintName(HistoryLook::tint(kind, failed));
    case TagRole:
        return HistoryLook::tagText(kind, failed);
    case TagKindRole:
        // Handed over as a plain int, so the role's value doesn't carry the enum's own type.
        return int(HistoryLook::tagKind(kind, failed));
    case TimeRole:
        return DateTimeText::medium(fields.value(QStringLiteral("time")).toDateTime());
    default:
        return QVariant();
    }
}
