#pragma once

#include "AppModel.h"

#include "KeyedRows.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>



// The Change-history page's rows: the store's history, newest first, each row an
// entry's fields keyed by its id, so a new entry enters at the top.
class HistoryListModel : public KeyedRows
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    QML_ELEMENT

public:
    using KeyedRows::KeyedRows;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    Q_SIGNAL void modelChanged();

private:
    void update();

    QPointer<AppModel> m_model;
};
