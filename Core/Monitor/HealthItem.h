#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// One row of the health check: what was looked at, what was found and what to do.
struct HealthItem
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(Status status MEMBER status)
    Q_PROPERTY(QVariant fix READ fixValue)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    enum class Status { Pass, Warn, Fail, NotMeasured };
    Q_ENUM(Status)

    QString id; // stable key: "disk", "smart", "thermal", ..., "display-<id>"
    QString title;
    QString detail;
    Status status = Status::NotMeasured;
    std::optional<QString> fix;
    QString icon; // a system symbol's name

    // For views: the fix, or undefined.
    QVariant fixValue() const { return fix ? QVariant(*fix) : QVariant(); }

    friend bool operator==(const HealthItem &, const HealthItem &) = default;
};

Q_DECLARE_METATYPE(HealthItem)
