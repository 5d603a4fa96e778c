/*
 * Lists the leftovers of the picked application as keyed rows, each with a map of path, kind, size
 * and chosen mark. derivedData() formats the path and size from that map only when a view reads
 * them.
 */
#include "LeftoverRows.h"

#include "UninstallModel.h"
#include "UninstallTexts.h"

#include "Platform/SystemRoot.h"
#include "System/ByteCount.h"

void LeftoverRows::watch(AppModel *model)
{
    UninstallModel *uninstall = model->uninstall();
    connect(uninstall, &UninstallModel::leftoversChanged, this, &LeftoverRows::update);
    // The chosen mark is stored in the row's map, so toggling a leftover has to rebuild the rows
    // too.
    connect(uninstall, &UninstallModel::chosenChanged, this, &LeftoverRows::update);
}

QList<KeyedRows::Row> LeftoverRows::rowsOf(const AppModel &model) const
{
    const UninstallModel &uninstall = *model.uninstall();
    QList<Row> rows;
    for (const Leftover &l : uninstall.leftovers()) {
        const QVariantMap fields{
            {QStringLiteral("path"), l.url},
            {QStringLiteral("kind"), l.kind},
            {QStringLiteral("size"), l.size},
            {QStringLiteral("chosen"), uninstall.chosen().contains(l.url)},
        };
        rows.append({l.id(), fields});
    }
    return rows;
}

QHash<int, QByteArray> LeftoverRows::derivedRoles() const
{
    return {{ShownPathRole, "shownPath"}, {SizeRole, "sizeText"}, {ChosenRole, "chosen"}};
}

QVariant LeftoverRows::derivedData(const QVariant &value, int role) const
{
    const QVariantMap fields = value.toMap();
    switch (role) {
    case ShownPathRole:
        // The full path stays in the row, and only the shown text is shortened relative to the
        // home folder.
        return UninstallTexts::displayPath(fields.value(QStringLiteral("path")).toString(), SystemRoot::home());
    case SizeRole:
        return ByteCount::fileText(fields.value(QStringLiteral("size")).toLongLong());
    case ChosenRole:
        return fields.value(QStringLiteral("chosen"));
    default:
        return QVariant();
    }
}
