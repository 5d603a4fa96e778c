/*
 * Joins one catalog tweak to what a refresh found out about it on this Mac, and hands both to QML
 * as a read-only value. The accessors look the catalog fields up through the tweak pointer at each
 * call, while the applied, byZorvek and unfit states are plain members filled in by the refresh.
 * An item without a tweak still answers: empty texts, false flags and low risk.
 */
#pragma once

#include "Tweaks/Tweak.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One catalog tweak as the pages show it, taken at the last refresh.
class TweakItem
{
    // CONSTANT properties have no change signal, so views see a new state only when the store
    // publishes a new list of items.
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString risk READ risk CONSTANT)
    Q_PROPERTY(bool recommended READ recommended CONSTANT)
    Q_PROPERTY(bool needsAdmin READ needsAdmin CONSTANT)
    Q_PROPERTY(bool logout READ logout CONSTANT)
    Q_PROPERTY(bool reboot READ reboot CONSTANT)
    Q_PROPERTY(QVariant why READ why CONSTANT)
    Q_PROPERTY(QVariant caution READ caution CONSTANT)
    Q_PROPERTY(QVariant confirm READ confirm CONSTANT)
    Q_PROPERTY(bool applied MEMBER applied CONSTANT)
    Q_PROPERTY(bool byZorvek MEMBER byZorvek CONSTANT)
    Q_PROPERTY(QVariant unfit READ unfitValue CONSTANT)
    QML_VALUE_TYPE(tweakItem)

public:
    TweakPtr tweak;
    bool applied = false;         // reads as applied and fits this Mac
    bool byZorvek = false;        // this program applied it and has not undone it
    std::optional<QString> unfit; // why it does not fit this Mac

    // Needs a non-null tweak; the accessors below test the pointer before they call it.
    const TweakDefinition &def() const { return tweak->def(); }
    QString id() const { return tweak ? tweak->id() : QString(); }
    QString name() const { return tweak ? def().name : QString(); }
    QString description() const { return tweak ? def().description : QString(); }
    QString category() const { return tweak ? def().category : QString(); }
    Risk riskLevel() const { return tweak ? def().riskLevel() : Risk::low; }
    QString risk() const { return riskText(riskLevel()); }
    // A flag the catalog leaves out counts as false.
    bool recommended() const { return tweak && def().recommended.value_or(false); }
    bool needsAdmin() const { return tweak && tweak->needsAdmin(); }
    bool logout() const { return tweak && def().logout.value_or(false); }
    bool reboot() const { return tweak && def().reboot.value_or(false); }
    QVariant why() const { return text(&TweakDefinition::why); }
    QVariant caution() const { return text(&TweakDefinition::caution); }
    QVariant confirm() const { return text(&TweakDefinition::confirm); }
    QVariant unfitValue() const { return unfit ? QVariant(*unfit) : QVariant(); }

    // Risk "high", or a confirmation text: switching it on asks first.
    bool needsConfirmation() const { return riskLevel() == Risk::high || (tweak && def().confirm); }

    // Compares the read states too, so the same tweak with only `applied` flipped is a different
    // item; TweakStore::setConfirming signals on that difference.
    friend bool operator==(const TweakItem &, const TweakItem &) = default;

private:
    // The member pointer picks the field, so why, caution and confirm share one null check. An
    // absent text gives an invalid QVariant, which QML sees as undefined; a present but empty text
    // stays a valid string.
    QVariant text(std::optional<QString> TweakDefinition::*field) const
    {
        return tweak && def().*field ? QVariant(*(def().*field)) : QVariant();
    }
};

Q_DECLARE_METATYPE(TweakItem)
