#pragma once

#include "Toast.h"
#include "TweakFilter.h"
#include "TweakItem.h"

#include "System/ChangeEntry.h"
#include "System/SystemProfile.h"
#include "Tweaks/TweakEngine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SerialQueue;

// The store's tweak half: the tweak engine with its serial queue "zorvek.engine",
// the items, drifted tweaks and change history read on that queue, the batches
// with their busy marks, result toasts and celebration, the confirmation that
// waits, and profile files. AppModel owns it and publishes its fields. Lives on
// the main thread; the queue's results come back queued.
class TweakStore : public QObject
{
    Q_OBJECT

public:
    // Tweak id to error text, for the tweaks of a batch that failed.
    using Errors = TweakEngine::Results;
    using Done = std::function<void(const Errors &)>;
    // Runs `task` on the main thread after `ms`, unless `context` is gone first.
    using After = std::function<void(int ms, QObject *context, std::function<void()> task)>;

    // Builds the engine queue and the engine. A catalog that cannot be loaded
    // leaves the engine absent and keeps the reason.
    TweakStore(const SystemProfile &profile, After after, QObject *parent = nullptr);
    // Finishes the queued engine work.
    ~TweakStore() override;

    TweakEngine *engine() const { return m_engine.get(); }
    const std::optional<QString> &loadError() const { return m_loadError; }
    SerialQueue &queue() const { return *m_queue; }

    const QList<TweakItem> &items() const { return m_items; }
    Q_SIGNAL void itemsChanged();

    const QList<ChangeEntry> &history() const { return m_history; }
    // Models that record a change themselves copy the engine history's entries here.
    void setHistory(const QList<ChangeEntry> &entries);
    Q_SIGNAL void historyChanged();
    // Records a change that is not a tweak's in the engine's history and copies
    // its entries here; nothing without an engine.
    void record(const ChangeEntry &entry);

    const QList<TweakPtr> &drifted() const { return m_drifted; }
    Q_SIGNAL void driftedChanged();

    // Ids of the tweaks inside a running batch.
    QSet<QString> busy() const;
    bool isBusy(const QString &tweakId) const { return m_busyCount.contains(tweakId); }
    Q_SIGNAL void busyChanged();

    // A batch of more than one tweak is running.
    bool bulkBusy() const { return m_bulkCount > 0; }
    Q_SIGNAL void bulkBusyChanged();

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();

    const std::optional<TweakItem> &confirming() const { return m_confirming; }
    void setConfirming(const std::optional<TweakItem> &item);
    Q_SIGNAL void confirmingChanged();

    bool celebrating() const { return m_celebrating; }
    Q_SIGNAL void celebratingChanged();

    // A batch's result or a profile file's outcome, for the store to show.
    Q_SIGNAL void toastMade(const Toast &toast);
    // After a batch's completion has run.
    Q_SIGNAL void batchFinished();

    // Reads every tweak's state on the engine queue and publishes items, drifted
    // and history, then clears `loading`.
    void refresh();

    // Categories of the items: the known ones in their order, then the others sorted.
    QStringList categories() const;
    int count(const QString &category) const;
    // The category's items that the filter keeps.
    QList<TweakItem> visible(const QString &category, const TweakFilter &filter) const;
    QList<TweakItem> recommended() const;
    QList<TweakItem> recommendedPending() const;
    QList<TweakItem> appliedByZorvek() const;
    int appliedCount() const;
    int undoneCount() const;
    int highRiskOn() const;

    // The item with that id as the last refresh read it.
    const TweakItem *item(const QString &id) const;

    // Switches one tweak from its state at the last refresh: asks first before
    // applying a high-risk tweak or one with a confirmation text. Does nothing
    // while the tweak is busy or its last batch's result is not read back yet.
    void toggle(const TweakItem &item);
    // Applies the tweak waiting in `confirming`.
    void confirmPending();
    // Runs one batch on the engine queue; on the main thread afterwards makes the
    // result toast, refreshes, then calls `done` with the errors.
    void perform(const QList<TweakItem> &items, bool apply, const Done &done = {});
    void reapplyDrifted();

    // Write or read the profile file at a path, with their toasts.
    void exportProfileTo(const QString &path);
    void importProfileFrom(const QString &path);

private:
    struct Reading;
    // What observers see of the running batches.
    struct Marks
    {
        QSet<QString> busy;
        bool bulk = false;
        bool celebrating = false;
    };

    void setLoading(bool on);
    void setCelebrating(bool on);
    void publish(const Reading &reading, quint64 ticket);
    Marks marks() const;
    // Emits the change signals of the marks that differ from `before`.
    void announce(const Marks &before);
    void hold(const QList<TweakItem> &items, int delta);
    // `unrecorded`: the tweaks whose change stands but could not be recorded, and why.
    void finish(const QList<TweakItem> &items, bool apply, const Errors &errors, const Errors &unrecorded,
                const Done &done);
    Toast report(const QList<TweakItem> &items, const Errors &errors, const Errors &unrecorded, bool apply);

    SystemProfile m_profile;
    After m_after;
    std::unique_ptr<TweakEngine> m_engine;
    std::optional<QString> m_loadError;

    QList<TweakItem> m_items;
    QList<ChangeEntry> m_history;
    QList<TweakPtr> m_drifted;
    QHash<QString, int> m_busyCount;      // tweak id -> running batches holding it
    int m_bulkCount = 0;                  // running batches of more than one tweak
    QHash<QString, quint64> m_unreadBack; // tweak id -> the refresh that reads its last batch back
    bool m_loading = true;
    std::optional<TweakItem> m_confirming;
    bool m_celebrating = false;
    quint64 m_refreshTicket = 0; // refreshes queued

    // Last, so that its work finishes while everything above still exists.
    std::unique_ptr<SerialQueue> m_queue;
};
