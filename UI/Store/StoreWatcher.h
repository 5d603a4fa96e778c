#pragma once

#include "AppModel.h"

#include <QObject>
#include <QPointer>

// A view's helper that reads the store: the store is its `model`, and the store's
// signals it follows are connected to whichever model it has now.
class StoreWatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    using QObject::QObject;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    Q_SIGNAL void modelChanged();

protected:
    // Connects the signals of the store that this helper follows.
    virtual void watch(AppModel *model) = 0;

private:
    QPointer<AppModel> m_model;
};
