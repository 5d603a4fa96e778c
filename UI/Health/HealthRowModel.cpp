/*
 * Turns the store's health items into list rows. healthChanged is wired to the inherited update,
 * rowsOf pairs an item's id with the whole item as the row's value, and derivedData unpacks that
 * item to answer a role. The status alone decides tint, tag text and tag kind, through static
 * functions that can be called without a model.
 */
#include "HealthRowModel.h"

#include "TagKind.h"

using Status = HealthItem::Status;

QString HealthRowModel::tintOf(Status status)
{
    switch (status) {
    case Status::Pass:
        return QStringLiteral("accent");
    case Status::Warn:
        return QStringLiteral("medium");
    case Status::Fail:
        return QStringLiteral("high");
    case Status::NotMeasured:
        break;
    }
    // Reached by NotMeasured and by a value outside the enumeration. With no default in the
    // switch, compilers can warn when a new status is not handled.
    return QStringLiteral("textMuted");
}

QString HealthRowModel::tagTextOf(Status status)
{
    switch (status) {
    case Status::Pass:
        return QStringLiteral("Passed");
    case Status::Warn:
        return QStringLiteral("Look at");
    case Status::Fail:
        return QStringLiteral("Problem");
    case Status::NotMeasured:
        break;
    }
    return QStringLiteral("Not measured");
}

int HealthRowModel::tagKindOf(Status status)
{
    switch (status) {
    case Status::Pass:
        return TagKind::Filled;
    case Status::Warn:
    case Status::Fail:
        return TagKind::Outline;
    case Status::NotMeasured:
        break;
    }
    return TagKind::Plain;
}

QString HealthRowModel::shownFix(const HealthItem &item)
{
    // A fix stored on a passed or unmeasured item is held back; the role then gives an empty
    // string, not an invalid value.
    const bool problem = item.status == Status::Warn || item.status == Status::Fail;
    return problem && item.fix ? *item.fix : QString();
}

void HealthRowModel::watch(AppModel *model)
{
    connect(model, &AppModel::healthChanged, this, &HealthRowModel::update);
}

QList<KeyedRows::Row> HealthRowModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const HealthItem &item : model.health().items)
        rows.append({item.id, QVariant::fromValue(item)});
    return rows;
}

QHash<int, QByteArray> HealthRowModel::derivedRoles() const
{
    return {{TitleRole, "title"}, {DetailRole, "detail"}, {IconRole, "icon"},      {TintRole, "tint"},
            {TagTextRole, "tagText"}, {TagKindRole, "tagKind"}, {FixRole, "fix"}, {FixHtmlRole, "fixHtml"}};
}

QVariant HealthRowModel::derivedData(const QVariant &value, int role) const
{
    const HealthItem item = value.value<HealthItem>();
    switch (role) {
    case TitleRole:
        return item.title;
    case DetailRole:
        return item.detail;
    case IconRole:
        return item.icon;
    case TintRole:
        return tintOf(item.status);
    case TagTextRole:
        return tagTextOf(item.status);
    case TagKindRole:
        return tagKindOf(item.status);
    case FixRole:
        return shownFix(item);
    case FixHtmlRole:
        // Escaping turns a less-than sign or an ampersand in the fix into an entity, so rich text
        // shows the character instead of reading it as markup.
        return shownFix(item).toHtmlEscaped();
    default:
        return {};
    }
}
