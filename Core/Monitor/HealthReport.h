#pragma once

#include "Monitor/HealthItem.h"

#include <QList>
#include <QVariantList>

// The health check's items in the order they ran, scored out of 100.
struct HealthReport
{
    Q_GADGET
    Q_PROPERTY(QVariantList items READ itemList)
    Q_PROPERTY(QVariantList problems READ problemList)
    Q_PROPERTY(int measuredCount READ measuredCount)
    Q_PROPERTY(int passed READ passed)
    Q_PROPERTY(double score READ score)
    Q_PROPERTY(QString verdict READ verdict)

public:
    QList<HealthItem> items;

    // The items that were measured, in order.
    QList<HealthItem> measured() const;
    int measuredCount() const;
    int passed() const;
    // The measured items that warn or fail, in order.
    QList<HealthItem> problems() const;
    // 0 to 100, a whole number: pass counts 1, warn a half, fail nothing.
    double score() const;
    // "Healthy", "Good", "Needs care", "Poor", or "Checking" before anything was measured.
    QString verdict() const;
    // "Everything checks out", "1 thing to look at", "3 things to look at"; while
    // there are no items, that the checks are still running.
    QString headline() const;

    QVariantList itemList() const;
    QVariantList problemList() const;

    friend bool operator==(const HealthReport &, const HealthReport &) = default;
};

Q_DECLARE_METATYPE(HealthReport)
