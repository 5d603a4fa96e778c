#pragma once

#include "StoreWatcher.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The drift banner's texts: how many of the store's applied tweaks were changed
// back behind the program's back, and their names.
class DriftTexts : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY driftChanged)
    Q_PROPERTY(QString line READ line NOTIFY driftChanged)
    Q_PROPERTY(QString names READ names NOTIFY driftChanged)
    QML_ELEMENT

public:
    explicit DriftTexts(QObject *parent = nullptr);

    int count() const { return model() ? int(model()->drifted().size()) : 0; }
    QString line() const { return lineOf(count()); }
    // In the store's order, joined by ", ".
    QString names() const;
    Q_SIGNAL void driftChanged();

    // "1 tweak was changed back", "3 tweaks were changed back".
    static QString lineOf(int count);

protected:
    void watch(AppModel *model) override;
};
