#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Tweaks page's rows: the store's items of one category that pass its search
// text and filters, in catalog order, each row a TweakItem keyed by its id.
class TweakListModel : public KeyedRows
{
    Q_OBJECT
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    QML_ELEMENT

public:
    using KeyedRows::KeyedRows;

    QString category() const { return m_category; }
    void setCategory(const QString &category);
    Q_SIGNAL void categoryChanged();

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;

private:
    QString m_category = QStringLiteral("All");
};
