#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One changed target, with its displayed values before and after.
struct ChangeLine
{
    QString target;
    QString before;
    QString after;

    friend bool operator==(const ChangeLine &, const ChangeLine &) = default;
};

// One recorded system change.
struct ChangeEntry
{
    QUuid id = QUuid::createUuid();
    QDateTime time = ChangeEntry::now();
    QString kind;
    QString title;
    QString tweakId;
    std::optional<QString> error;
    QList<ChangeLine> lines;

    friend bool operator==(const ChangeEntry &, const ChangeEntry &) = default;

    // The current time in UTC, whole seconds.
    static QDateTime now();

    QJsonObject toJson() const;
    // Nothing when a required key is missing or has the wrong type, or the id or
    // time is not in the stored form.
    static std::optional<ChangeEntry> fromJson(const QJsonValue &value);
};

size_t qHash(const ChangeLine &l, size_t seed = 0) noexcept;
size_t qHash(const ChangeEntry &e, size_t seed = 0) noexcept;
