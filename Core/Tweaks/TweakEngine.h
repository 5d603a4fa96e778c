#pragma once

#include "System/BackupStore.h"
#include "System/ChangeHistory.h"
#include "Tweaks/Tweak.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Owns the loaded catalog and changes the system in batches: it saves each tweak's
// states before its first change, runs every administrator command of a batch
// behind one elevation, the others in order, restarts last and once each, and
// records one change-history entry per tweak. Not thread-safe: use it from one
// thread (or one serial queue) at a time. Its reads are safe to run side by side.
class TweakEngine
{
public:
    // Tweak id to error text, holding only the tweaks that failed.
    using Results = QMap<QString, QString>;
    using States = BackupStore::States;

    // Loads the stores from the data folder and the catalog from `catalogFile`.
    // Throws CatalogError when the file cannot be read or decoded, and
    // ZorError::definition when an action cannot be built; both describe the
    // failure in what().
    explicit TweakEngine(const QString &catalogFile);
    // The catalog from $ZORVEK_CATALOG or the resource folder.
    TweakEngine();
    TweakEngine(const TweakEngine &) = delete;
    TweakEngine &operator=(const TweakEngine &) = delete;

    const QList<TweakPtr> &tweaks() const { return m_tweaks; }
    BackupStore &backups() { return m_backups; }
    ChangeHistory &history() { return m_history; }

    // The first tweak with exactly this id.
    TweakPtr find(const QString &id) const;

    // Every stateful action holds the tweak's value; a tweak without any is applied.
    bool isApplied(const Tweak &tweak) const;
    // isApplied of every tweak, in catalog order; the tweaks are read side by side.
    QList<bool> readApplied() const;

    // Tweaks with saved states that now read as not applied (`applied` maps tweak id
    // to the current reading), in catalog order.
    QList<TweakPtr> drifted(const QMap<QString, bool> &applied) const;

    // `unrecorded`, when given, receives for each tweak whose change could not be
    // recorded in full (a backup entry that could not be removed, a history entry
    // that could not be written) what was not recorded. The change itself stands.
    Results apply(const QList<TweakPtr> &tweaks, Results *unrecorded = nullptr);
    Results revert(const QList<TweakPtr> &tweaks, Results *unrecorded = nullptr);

    // For each action in order, its captured state when it has one.
    static States capture(const Tweak &tweak);

    // The kept copy of an unreadable backup.json that holds the states from before
    // this program applied the tweak: the change history says it applied the tweak
    // and has not undone it, the store holds no states for it since, and it reads
    // as applied (`applied`, or read now). Nothing when its saved states are in
    // order. While that copy is in the data folder the tweak is neither applied
    // again nor reverted, so that neither overwrites the values the copy holds.
    std::optional<QString> lostStates(const Tweak &tweak, std::optional<bool> applied = std::nullopt) const;

    // What of the stores was set aside since the last call, one sentence each.
    QStringList takeSetAside();

private:
    // One list of commands per action, in action order.
    using Plan = std::function<QList<QList<Command>>(const Tweak &)>;
    Results run(const QList<TweakPtr> &tweaks, const QString &kind, const Plan &plan, Results *unrecorded);
    QList<QList<Command>> revertPlan(const Tweak &tweak) const;
    // Checks what the tweak's part of a batch left, drops its backup where that is
    // due and records its history entry. `ran`: its commands were worked out and run.
    void record(const Tweak &tweak, const QString &kind, const States &before, bool ran,
                const QMap<qsizetype, QString> &ignored, bool fresh, Results &results, Results *unrecorded);
    // Whether the history's newest entries for the tweak leave it applied by this program.
    bool appliedByHistory(const QString &tweakId) const;

    BackupStore m_backups;
    ChangeHistory m_history;
    QList<TweakPtr> m_tweaks;
};
