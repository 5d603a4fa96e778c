#pragma once

#include "Tweaks/JSONValue.h"
#include "Tweaks/TweakAction.h"

// A user-defaults key. A domain beginning with "/" names a preferences file and
// needs administrator rights.
class DefaultsAction : public TweakAction
{
public:
    DefaultsAction(QString domain, QString key, QString type, JSONValue value,
                   std::optional<JSONValue> revertValue, std::optional<JSONValue> absentMeans);

    QString target() const override;
    bool hasState() const override { return true; }
    bool needsAdmin() const override;
    bool isApplied() const override;
    std::optional<QString> capture() const override;
    QList<Command> applyCommands() const override;
    QList<Command> revertCommands(const std::optional<QString> &previous) const override;
    QString show(const std::optional<QString> &state) const override;
    std::optional<QString> unsavable(const std::optional<QString> &captured) const override;
    std::optional<QString> revertTarget(const std::optional<QString> &previous) const override;

    const QString &domain() const { return m_domain; }
    const QString &key() const { return m_key; }
    const QString &type() const { return m_type; }
    const JSONValue &value() const { return m_value; }

    // The `defaults write` type word for a type that `defaults read-type` prints;
    // "raw" for a type that cannot be written back.
    static QString writtenType(const QString &printed);

private:
    struct Reading
    {
        bool present = false;
        QString text;
        QString type; // the written type word, or "raw"
    };
    Reading read() const;
    Command write(const QString &type, const QString &text) const;
    // Whether reverting from `previous` deletes the key.
    bool revertDeletes(const std::optional<QString> &previous) const;

    QString m_domain;
    QString m_key;
    QString m_type;
    JSONValue m_value;
    std::optional<JSONValue> m_revertValue;
    std::optional<JSONValue> m_absentMeans;
};
