/*
 * Builds one field map per cleaner category and answers the derived roles from that map. A change
 * of either the categories or the selection triggers an update, since a row holds data from both.
 * The text roles are formatted only when they are read, from the raw numbers kept in the map.
 */
#include "CleanRows.h"

#include "CleanerModel.h"
#include "CleanerTexts.h"

#include "System/ByteCount.h"

void CleanRows::watch(AppModel *model)
{
    connect(model->cleaner(), &CleanerModel::categoriesChanged, this, &CleanRows::update);
    connect(model->cleaner(), &CleanerModel::selectedChanged, this, &CleanRows::update);
}

QList<KeyedRows::Row> CleanRows::rowsOf(const AppModel &model) const
{
    const CleanerModel &cleaner = *model.cleaner();
    QList<Row> rows;
    for (const CleanCategory &c : cleaner.categories()) {
        // The selected state is copied in here, so a toggle shows only once the rows are rebuilt.
        // A category without a caution gets an empty string.
        const QVariantMap fields{
            {QStringLiteral("id"), c.id},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("detail"), c.detail},
            {QStringLiteral("icon"), c.icon},
            {QStringLiteral("recommended"), c.recommended},
            {QStringLiteral("caution"), c.caution.value_or(QString())},
            {QStringLiteral("bytes"), c.bytes},
            {QStringLiteral("items"), c.items.size()},
            {QStringLiteral("selected"), cleaner.selected().contains(c.id)},
        };
        rows.append({c.id, fields});
    }
    return rows;
}

QHash<int, QByteArray> CleanRows::derivedRoles() const
{
    return {{BytesTextRole, "bytesText"}, {CountTextRole, "countText"}, {SelectedRole, "selected"},
            {EmptyRole, "empty"}};
}

QVariant CleanRows::derivedData(const QVariant &value, int role) const
{
    const QVariantMap fields = value.toMap();
    const qint64 bytes = fields.value(QStringLiteral("bytes")).toLongLong();
    switch (role) {
    case BytesTextRole:
        return ByteCount::fileText(bytes);
    case CountTextRole:
        return CleanerTexts::itemCount(fields.value(QStringLiteral("items")).toLongLong());
    case SelectedRole:
        return fields.value(QStringLiteral("selected"));
    case EmptyRole:
        // Judged by bytes, not by items: a category whose items add up to 0 bytes still counts as
        // empty.
        return bytes == 0;
    default:
        return QVariant();
    }
}
