/*
 * Supplies the tweak rows of one category and a text that identifies the active filters. Each row
 * stores the whole item, and the tags and the faded state are worked out from it when a view asks
 * for those roles. Signals from the model refresh the rows, while filter signals also announce a
 * new identity.
 */
#include "TweakListModel.h"

#include "TweakCardLook.h"

namespace {

QString tintName(TweakCardLook::Tint tint)
{
    // No default case, so a compiler can warn when a new tint is not handled; a plain tag falls
    // through to the empty string.
    switch (tint) {
    case TweakCardLook::Tint::accent:
        return QStringLiteral("accent");
    case TweakCardLook::Tint::medium:
        return QStringLiteral("medium");
    case TweakCardLook::Tint::high:
        return QStringLiteral("high");
    case TweakCardLook::Tint::none:
        break;
    }
    return QString();
}

QVariantList tagMaps(const TweakItem &item)
{
    QVariantList out;
    for (const TweakCardLook::Tag &tag : TweakCardLook::tags(item))
        out.append(QVariantMap{{QStringLiteral("text"), tag.text},
                               {QStringLiteral("kind"), int(tag.kind)},
                               {QStringLiteral("tint"), tintName(tag.tint)}});
    return out;
}

} // namespace

TweakListModel::TweakListModel(QObject *parent)
    : KeyedRows(parent)
{
    // Another model brings its own filters, so the identity has to be read again.
    connect(this, &KeyedRows::modelChanged, this, &TweakListModel::listIdentityChanged);
}

void TweakListModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    update();
    emit categoryChanged();
}

QString TweakListModel::listIdentity() const
{
    if (!model())
        return QString();
    return listIdentityOf(model()->riskFilterText(), model()->onlyApplied(), model()->onlyRecommended());
}

QString TweakListModel::listIdentityOf(const QString &riskFilter, bool onlyApplied, bool onlyRecommended)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // An empty risk filter is written as "all", so no filter with only the applied ones shown
    // gives "all-true-false".
    return (riskFilter.isEmpty() ? QStringLiteral("all") : riskFilter) + QLatin1Char('-') + flag(onlyApplied)
        + QLatin1Char('-') + flag(onlyRecommended);
}

void TweakListModel::watch(AppModel *model)
{
    // A filter changes the identity first (the page builds a new list), then the rows.
    for (auto signal : {&AppModel::riskFilterChanged, &AppModel::onlyAppliedChanged, &AppModel::onlyRecommendedChanged})
        connect(model, signal, this, &TweakListModel::listIdentityChanged);
    // Qt calls slots in the order they were connected, so this loop has to stay after the one for
    // the identity. A search or item change refreshes the rows without touching the identity.
    for (auto signal : {&AppModel::itemsChanged, &AppModel::searchChanged, &AppModel::riskFilterChanged,
                        &AppModel::onlyAppliedChanged, &AppModel::onlyRecommendedChanged})
        connect(model, signal, this, &TweakListModel::update);
}

QList<KeyedRows::Row> TweakListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    // The id is the row's key and the item its value, which derivedData() unpacks again.
    for (const TweakItem &item : model.visible(m_category))
        rows.append({item.id(), QVariant::fromValue(item)});
    return rows;
}

QHash<int, QByteArray> TweakListModel::derivedRoles() const
{
    return {{TagsRole, "tags"}, {UnfitOffRole, "unfitOff"}};
}

QVariant TweakListModel::derivedData(const QVariant &value, int role) const
{
    const TweakItem item = value.value<TweakItem>();
    switch (role) {
    case TagsRole:
        return tagMaps(item);
    case UnfitOffRole:
        return TweakCardLook::unfitOff(item);
    default:
        return QVariant();
    }
}
