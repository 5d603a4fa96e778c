/*
 * Turns each crash group into a map of ready-made card texts, in the order the crash model holds
 * them. Unlike raw values formatted on reading, everything is worked out when the rows are built,
 * and a role lookup only picks a field from the map.
 */
#include "CrashListModel.h"

#include "CrashModel.h"
#include "CrashTexts.h"

void CrashListModel::watch(AppModel *model)
{
    connect(model->crashes(), &CrashModel::groupsChanged, this, &CrashListModel::update);
    // The cards also list changes from the history, so a new history entry alone can alter them.
    connect(model, &AppModel::historyChanged, this, &CrashListModel::update);
}

QList<KeyedRows::Row> CrashListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const CrashGroup &group : model.crashes()->groups()) {
        // Worked out once per group, since three of the fields below come from it.
        const CrashExplanation explained = group.explanation();
        const QVariantMap row{
            {QStringLiteral("app"), group.app},
            {QStringLiteral("kind"), CrashReport::title(group.kind)},
            {QStringLiteral("tint"), CrashTexts::tint(group.kind)},
            {QStringLiteral("count"), CrashTexts::countText(int(group.reports.size()))},
            {QStringLiteral("last"), CrashTexts::lastText(group)},
            {QStringLiteral("exception"), CrashTexts::exception(group).value_or(QString())},
            {QStringLiteral("cause"), explained.cause},
            {QStringLiteral("tryThis"), explained.tryThis},
            {QStringLiteral("confidence"), QStringLiteral("How sure: ") + explained.confidence},
            {QStringLiteral("changes"),
             CrashTexts::changesText(CrashTexts::changesBefore(group, model.history()))},
        };
        rows.append({group.id(), row});
    }
    return rows;
}

QHash<int, QByteArray> CrashListModel::derivedRoles() const
{
    // These names must equal the keys used in rowsOf, because derivedData finds a field by its
    // role's name. A renamed role without its key would read as an invalid value.
    return {{AppRole, "app"},         {KindRole, "kind"},       {TintRole, "tint"},
            {CountRole, "count"},     {LastRole, "last"},       {ExceptionRole, "exception"},
            {CauseRole, "cause"},     {TryThisRole, "tryThis"}, {ConfidenceRole, "confidence"},
            {ChangesRole, "changes"}};
}

QVariant CrashListModel::derivedData(const QVariant &value, int role) const
{
    return value.toMap().value(QString::fromLatin1(derivedRoles().value(role)));
}
