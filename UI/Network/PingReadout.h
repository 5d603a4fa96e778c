#pragma once

#include "StoreWatcher.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The ping card's figures, from the store's sampler: the latest ping in whole
// milliseconds ("—" without one), the jitter and loss lines, the recent pings
// and the chart's top.
class PingReadout : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value NOTIFY changed)
    Q_PROPERTY(QString secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QString accent READ accent NOTIFY changed)
    Q_PROPERTY(QList<double> samples READ samples NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    QML_ELEMENT

public:
    using StoreWatcher::StoreWatcher;

    QString value() const;
    QString secondary() const;
    QString accent() const;
    QList<double> samples() const;
    double scale() const;
    Q_SIGNAL void changed();

    // The rules behind the figures.
    static QString valueText(const std::optional<double> &pingMs);
    static QString jitterText(const std::optional<double> &jitterMs);
    static QString lossText(double lossPercent);
    static double scaleFor(const QList<double> &pings);

protected:
    void watch(AppModel *model) override;

private:
    QMetaObject::Connection m_sampler;
};
