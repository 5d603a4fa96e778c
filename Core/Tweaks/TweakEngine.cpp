#include "Tweaks/TweakEngine.h"

#include "System/ParallelReads.h"
#include "System/Shell.h"
#include "System/ZorError.h"
#include "Tweaks/ActionFactory.h"
#include "Tweaks/Catalog.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

const QString kApplied = QStringLiteral("Applied");
const QString kReverted = QStringLiteral("Reverted");

// An exception from the factory ends the whole load, so there is never a list with some tweaks
// left out.
QList<TweakPtr> build(const QList<TweakDefinition> &defs)
{
    QList<TweakPtr> tweaks;
    tweaks.reserve(defs.size());
    for (const TweakDefinition &def : defs) {
        QList<ActionPtr> actions;
        actions.reserve(def.actions.size());
        for (const ActionDefinition &a : def.actions)
            actions << ActionFactory::make(a);
        tweaks << std::make_shared<const Tweak>(def, std::move(actions));
    }
    return tweaks;
}

bool hasAdminCommand(const QList<Command> &commands)
{
    return std::any_of(commands.cbegin(), commands.cend(), [](const Command &c) { return c.admin; });
}

// The state saved for action `i`, when there is one.
std::optional<QString> previousState(const std::optional<BackupStore::States> &saved, qsizetype i)
{
    return saved && i < saved->size() ? saved->at(i) : std::nullopt;
}

// The error text of a failed command: its own error output, else what ran and how it ended.
QString commandError(const Command &c, const ShellResult &r)
{
    if (!r.err.isEmpty())
        return r.err;
    return c.args.join(QLatin1Char(' ')) + QStringLiteral(" failed (") + QString::number(r.status)
           + QLatin1Char(')');
}

} // namespace

TweakEngine::TweakEngine(const QString &catalogFile)
    : m_tweaks(build(Catalog::load(catalogFile)))
{
}

TweakEngine::TweakEngine()
    : TweakEngine(Catalog::path())
{
}

TweakPtr TweakEngine::find(const QString &id) const
{
    for (const TweakPtr &t : m_tweaks)
        if (t->id() == id)
            return t;
    return nullptr;
}

// Actions without state are passed over, so a tweak holding only restarts reads as applied.
bool TweakEngine::isApplied(const Tweak &tweak) const
{
    for (const ActionPtr &a : tweak.actions())
        if (a->hasState() && !a->isApplied())
            return false;
    return true;
}

QList<bool> TweakEngine::readApplied() const
{
    return ParallelReads::map<bool>(m_tweaks.size(), [this](qsizetype i) { return isApplied(*m_tweaks[i]); });
}

// A tweak missing from `applied` is not listed, since without a reading nothing is known about it.
QList<TweakPtr> TweakEngine::drifted(const QMap<QString, bool> &applied) const
{
    const QMap<QString, States> saved = m_backups.entries();
    QList<TweakPtr> list;
    for (const TweakPtr &t : m_tweaks) {
        const auto it = applied.constFind(t->id());
        if (saved.contains(t->id()) && it != applied.cend() && !*it)
            list << t;
    }
    return list;
}

// Keeps a place for actions without state, so that index i here is action i; revertPlan and the
// history lines rely on it.
TweakEngine::States TweakEngine::capture(const Tweak &tweak)
{
    States states;
    states.reserve(tweak.actions().size());
    for (const ActionPtr &a : tweak.actions())
        states << (a->hasState() ? a->capture() : std::nullopt);
    return states;
}

TweakEngine::Results TweakEngine::apply(const QList<TweakPtr> &tweaks, Results *unrecorded)
{
    return run(
        tweaks, kApplied,
        [](const Tweak &t) {
            QList<QList<Command>> commands;
            for (const ActionPtr &a : t.actions())
                commands << a->applyCommands();
            return commands;
        },
        unrecorded);
}

TweakEngine::Results TweakEngine::revert(const QList<TweakPtr> &tweaks, Results *unrecorded)
{
    return run(tweaks, kReverted, [this](const Tweak &t) { return revertPlan(t); }, unrecorded);
}

QList<QList<Command>> TweakEngine::revertPlan(const Tweak &tweak) const
{
    const std::optional<States> saved = m_backups.states(tweak.id());
    QList<QList<Command>> commands;
    for (qsizetype i = 0; i < tweak.actions().size(); ++i)
        commands << tweak.actions()[i]->revertCommands(previousState(saved, i));
    return commands;
}

bool TweakEngine::appliedByHistory(const QString &tweakId) const
{
    for (const ChangeEntry &e : m_history.entries()) {
        if (e.tweakId != tweakId)
            continue;
        // A failure leaves the tweak as it stood, except an apply that changed something.
        const bool changed = std::any_of(e.lines.cbegin(), e.lines.cend(),
                                         [](const ChangeLine &l) { return l.before != l.after; });
        if (e.kind == kReverted && !e.error)
            return false;
        if (e.kind == kApplied && (!e.error || changed))
            return true;
    }
    return false;
}

std::optional<QString> TweakEngine::lostStates(const Tweak &tweak, std::optional<bool> applied) const
{
    if (m_backups.contains(tweak.id()) || !appliedByHistory(tweak.id()))
        return std::nullopt;
    const QString kept = m_backups.keptCopy();
    if (kept.isEmpty() || !applied.value_or(isApplied(tweak)))
        return std::nullopt;
    return kept;
}

QStringList TweakEngine::takeSetAside()
{
    return m_backups.takeSetAside() + m_history.takeSetAside();
}

TweakEngine::Results TweakEngine::run(const QList<TweakPtr> &tweaks, const QString &kind, const Plan &plan,
                                      Results *unrecorded)
{
    Results results;
    QMap<QString, States> before;
    QSet<QString> fresh;
    // By position in the batch: the commands of each tweak whose commands were worked out.
    QList<std::optional<QList<QList<Command>>>> planned(tweaks.size());

    // Capture, save the states before the first change, and work out the commands.
    for (qsizetype n = 0; n < tweaks.size(); ++n) {
        const TweakPtr &t = tweaks[n];
        const States states = capture(*t);
        before.insert(t->id(), states);
        if (const std::optional<QString> kept = lostStates(*t)) {
            results.insert(t->id(), QStringLiteral("%1, so that the settings from before it was first applied are "
                                                   "not lost: they are in %2, kept because backup.json could not be "
                                                   "read. Put that file back as backup.json to undo the tweak, or "
                                                   "remove it to undo it with the standard values.")
                                        .arg(kind == kApplied ? QStringLiteral("Not applied again")
                                                              : QStringLiteral("Not undone"),
                                             *kept));
            continue;
        }
        if (kind == kApplied) {
            std::optional<QString> blocked;
            for (qsizetype i = 0; i < t->actions().size() && !blocked; ++i)
                if (t->actions()[i]->hasState())
                    blocked = t->actions()[i]->unsavable(states[i]);
            if (blocked) {
                results.insert(t->id(), *blocked);
                continue;
            }
            // Never change the system without a way back.
            bool added = false;
            if (!m_backups.addIfAbsent(t->id(), states, &added)) {
                results.insert(t->id(), QStringLiteral("The current settings could not be saved to %1, so nothing "
                                                       "was changed.")
                                            .arg(m_backups.file()));
                continue;
            }
            if (added)
                fresh.insert(t->id());
        }
        try {
            planned[n] = plan(*t);
        } catch (const ZorError &e) {
            results.insert(t->id(), e.description());
        }
    }

    // One administrator step for the whole batch.
    QList<Command> adminCommands;
    for (const auto &commands : std::as_const(planned))
        for (const QList<Command> &action : commands.value_or(QList<QList<Command>>()))
            for (const Command &c : action)
                if (c.admin)
                    adminCommands << c;
    std::optional<QString> adminError;
    if (!adminCommands.isEmpty()) {
        try {
            Shell::runAsAdmin(adminCommands);
        } catch (const ZorError &e) {
            adminError = e.description();
        }
    }

    // Each tweak in turn: its other commands in order, then its history entry, so
    // that what changed is on record as soon as its part of the batch is done.
    // Restarts are collected for the end.
    QList<Command> restarts;
    for (qsizetype n = 0; n < tweaks.size(); ++n) {
        const TweakPtr &t = tweaks[n];
        const auto &commands = planned[n];
        // The failures of commands that ignore them, by action, for the revert check.
        QMap<qsizetype, QString> ignored;
        if (commands) {
            bool failed = adminError && std::any_of(commands->cbegin(), commands->cend(), hasAdminCommand);
            if (failed)
                results.insert(t->id(), *adminError);
            for (qsizetype i = 0; i < commands->size() && !failed; ++i) {
                for (const Command &c : commands->at(i)) {
                    if (c.admin)
                        continue;
                    if (c.isRestart) {
                        if (!restarts.contains(c))
                            restarts << c;
                        continue;
                    }
                    const ShellResult r = Shell::run(c.args.first(), c.args.mid(1));
                    if (r.status == 0)
                        continue;
                    if (!c.ignoreFailure) {
                        results.insert(t->id(), commandError(c, r));
                        failed = true;
                        break;
                    }
                    if (!ignored.contains(i))
                        ignored.insert(i, commandError(c, r));
                }
            }
        }
        record(*t, kind, before[t->id()], commands.has_value(), ignored, fresh.contains(t->id()), results,
               unrecorded);
    }
    for (const Command &c : std::as_const(restarts))
        Shell::run(c.args.first(), c.args.mid(1));
    return results;
}

void TweakEngine::record(const Tweak &t, const QString &kind, const States &was, bool ran,
                         const QMap<qsizetype, QString> &ignored, bool fresh, Results &results, Results *unrecorded)
{
    const States after = capture(t);
    // A revert whose ignored failure left a target short of where it must end failed.
    if (kind == kReverted && ran && !results.contains(t.id())) {
        const std::optional<States> saved = m_backups.states(t.id());
        for (qsizetype i = 0; i < t.actions().size(); ++i) {
            const std::optional<QString> target = t.actions()[i]->revertTarget(previousState(saved, i));
            if (target && after[i] != target) {
                results.insert(t.id(), ignored.value(i, QStringLiteral("%1 could not be changed back.")
                                                            .arg(t.actions()[i]->target())));
                break;
            }
        }
    }
    const bool failed = results.contains(t.id());
    QStringList notRecorded;
    const bool dropBackup = (kind == kApplied && failed && fresh && after == was) || (kind == kReverted && !failed);
    if (dropBackup && !m_backups.remove(t.id()))
        notRecorded << QStringLiteral("The saved settings could not be removed from %1.").arg(m_backups.file());

    ChangeEntry entry;
    entry.kind = kind;
    entry.title = t.def().name;
    entry.tweakId = t.id();
    if (failed)
        entry.error = results.value(t.id());
    for (qsizetype i = 0; i < t.actions().size(); ++i) {
        const ActionPtr &a = t.actions()[i];
        if (!a->hasState())
            continue;
        entry.lines << ChangeLine{a->target(), a->show(i < was.size() ? was[i] : std::nullopt), a->show(after[i])};
    }
    if (!m_history.record(entry))
        notRecorded << QStringLiteral("The change could not be written to %1.").arg(m_history.file());
    if (unrecorded && !notRecorded.isEmpty())
        unrecorded->insert(t.id(), notRecorded.join(QLatin1Char(' ')));
}
