#pragma once

#include "AppModel.h"

#include "KeyedRows.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>



// The Tweaks page's rows: the store's items of one category that pass its search
// text and filters, in catalog order, each row a TweakItem keyed by its id.
class TweakListModel : public KeyedRows
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    QML_ELEMENT

public:
    using KeyedRows::KeyedRows;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    Q_SIGNAL void modelChanged();

    QString category() const { return m_category; }
    void setCategory(const QString &category);
    Q_SIGNAL void categoryChanged();

private:
    void update();

    QPointer<AppModel> m_model;
    QString m_category = QStringLiteral("All");
};
