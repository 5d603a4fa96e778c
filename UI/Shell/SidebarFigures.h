#pragma once

#include "StoreWatcher.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The sidebar's figures: how much of the store's catalog is applied (the footer),
// and the icon of each tweak category's entry.
class SidebarFigures : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString appliedLine READ appliedLine NOTIFY figuresChanged)
    Q_PROPERTY(double appliedShare READ appliedShare NOTIFY figuresChanged)
    QML_ELEMENT

public:
    explicit SidebarFigures(QObject *parent = nullptr);

    QString appliedLine() const { return lineOf(applied(), total()); }
    double appliedShare() const { return shareOf(applied(), total()); }
    Q_SIGNAL void figuresChanged();

    // "<applied> of <total> tweaks applied".
    static QString lineOf(int applied, int total);
    // applied / total between 0 and 1; 0 without any tweak.
    static double shareOf(int applied, int total);

    // A system symbol name; "All" and unknown categories share one.
    Q_INVOKABLE QString categoryIcon(const QString &category) const;

protected:
    void watch(AppModel *model) override;

private:
    int applied() const { return model() ? model()->appliedCount() : 0; }
    int total() const { return model() ? int(model()->items().size()) : 0; }
};
