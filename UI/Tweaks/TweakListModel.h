#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Tweaks page's rows: the store's items of one category that pass its search
// text and filters, in catalog order, each row a TweakItem keyed by its id, with
// the card's tags ({text, kind, tint} maps, tints named as Theme's colours) and
// whether it is drawn faded.
class TweakListModel : public KeyedRows
{
    Q_OBJECT
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString listIdentity READ listIdentity NOTIFY listIdentityChanged)
    QML_ELEMENT

public:
    enum Role { TagsRole = FirstDerivedRole, UnfitOffRole };

    explicit TweakListModel(QObject *parent = nullptr);

    QString category() const { return m_category; }
    void setCategory(const QString &category);
    Q_SIGNAL void categoryChanged();

    // The identity of the store's filters: a new one replays the rows' entrance.
    QString listIdentity() const;
    Q_SIGNAL void listIdentityChanged();

    // "all-false-false", "high-true-false": the search text is not part of it.
    static QString listIdentityOf(const QString &riskFilter, bool onlyApplied, bool onlyRecommended);

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;

private:
    QString m_category = QStringLiteral("All");
};
