#pragma once

#include "FanTilesModel.h"
#include "SamplerWatcher.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the Thermals card draws, from the store's sampler: the throttling text, the
// hottest CPU and GPU temperatures, the power draw, the fan tiles (or the line
// that stands in for them) and the chart of the hottest temperature.
class ThermalsTexts : public SamplerWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString throttling READ throttling NOTIFY sampled)
    Q_PROPERTY(QColor throttlingColor READ throttlingColor NOTIFY sampled)
    Q_PROPERTY(QString cpuTemp READ cpuTemp NOTIFY sampled)
    Q_PROPERTY(QString cpuUnit READ cpuUnit NOTIFY sampled)
    Q_PROPERTY(QColor cpuColor READ cpuColor NOTIFY sampled)
    Q_PROPERTY(QString gpuTemp READ gpuTemp NOTIFY sampled)
    Q_PROPERTY(QString gpuUnit READ gpuUnit NOTIFY sampled)
    Q_PROPERTY(QColor gpuColor READ gpuColor NOTIFY sampled)
    Q_PROPERTY(bool hasPower READ hasPower NOTIFY sampled)
    Q_PROPERTY(QString power READ power NOTIFY sampled)
    Q_PROPERTY(FanTilesModel *fans READ fans CONSTANT)
    Q_PROPERTY(QString noFans READ noFans NOTIFY sampled)
    Q_PROPERTY(QList<qreal> chart READ chart NOTIFY sampled)
    Q_PROPERTY(QColor chartColor READ chartColor NOTIFY sampled)
    Q_PROPERTY(QString chartLabel READ chartLabel CONSTANT)
    QML_ELEMENT

public:
    explicit ThermalsTexts(QObject *parent = nullptr);

    QString throttling() const;
    QColor throttlingColor() const;
    QString cpuTemp() const;
    QString cpuUnit() const;
    QColor cpuColor() const;
    QString gpuTemp() const;
    QString gpuUnit() const;
    QColor gpuColor() const;
    bool hasPower() const;
    QString power() const;
    FanTilesModel *fans() const { return m_fans; }
    // Empty while there are fan tiles.
    QString noFans() const;
    QList<qreal> chart() const;
    QColor chartColor() const;
    QString chartLabel() const;

private:
    const SensorReading &reading() const;

    FanTilesModel *m_fans = nullptr;
};
