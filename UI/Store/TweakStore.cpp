#include "TweakStore.h"

#include "CategoryInfo.h"
#include "ProfileFile.h"

#include "Platform/RegularFile.h"
#include "System/Paths.h"
#include "System/SerialQueue.h"

#include <QSaveFile>

#include <algorithm>

// What one refresh read on the engine queue.
struct TweakStore::Reading
{
    QList<TweakItem> items;
    QList<TweakPtr> drifted;
    QList<ChangeEntry> history;
    QStringList setAside; // the stores set aside since the last reading
};

namespace {

QList<TweakItem> where(const QList<TweakItem> &items, const std::function<bool(const TweakItem &)> &keep)
{
    QList<TweakItem> list;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(list), keep);
    return list;
}

} // namespace

TweakStore::TweakStore(const SystemProfile &profile, After after, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_after(std::move(after))
{
    m_queue = std::make_unique<SerialQueue>(QStringLiteral("zorvek.engine"));
    try {
        // A catalog that fails to load throws; the store then lives on without an engine, and the
        // text is kept in m_loadError.
        m_engine = std::make_unique<TweakEngine>();
    } catch (const std::exception &e) {
        m_loadError = QString::fromUtf8(e.what());
    }
}

TweakStore::~TweakStore()
{
    // Its tasks hold a bare pointer to the engine, so the queue goes first, whatever order the
    // members are declared in.
    m_queue.reset();
}

void TweakStore::setHistory(const QList<ChangeEntry> &entries)
{
    if (entries == m_history)
        return;
    m_history = entries;
    emit historyChanged();
}

void TweakStore::record(const ChangeEntry &entry)
{
    if (!m_engine)
        return;
    m_engine->history().record(entry);
    setHistory(m_engine->history().entries());
}

QSet<QString> TweakStore::busy() const
{
    QSet<QString> ids;
    // Keys alone count, which is why hold() removes an id whose count falls to 0.
    for (auto it = m_busyCount.cbegin(); it != m_busyCount.cend(); ++it)
        ids.insert(it.key());
    return ids;
}

void TweakStore::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}

void TweakStore::setCelebrating(bool on)
{
    if (on == m_celebrating)
        return;
    m_celebrating = on;
    emit celebratingChanged();
}

void TweakStore::setConfirming(const std::optional<TweakItem> &item)
{
    if (item == m_confirming)
        return;
    m_confirming = item;
    emit confirmingChanged();
}

// --- Reading the tweaks

void TweakStore::refresh()
{
    if (!m_engine) {
        setLoading(false);
        return;
    }
    const quint64 ticket = ++m_refreshTicket;
    m_queue->async([this, engine = m_engine.get(), profile = m_profile, ticket] {
        Reading r;
        QMap<QString, bool> applied;
        const QList<bool> readings = engine->readApplied();
        QSet<QString> unfit;
        for (qsizetype i = 0; i < engine->tweaks().size(); ++i) {
            const TweakPtr &t = engine->tweaks()[i];
            const std::optional<QString> reason = profile.unfitReason(t->def().requires_);
            // A tweak for another kind of Mac never counts as applied here: a
            // desktop's hibernation setting is not the laptop tweak's doing. A
            // tweak whose saved states are in a kept copy of backup.json was this
            // program's doing, even though the store no longer holds them.
            TweakItem item{t, readings[i] && !reason,
                           engine->backups().contains(t->id()) || engine->lostStates(*t, readings[i]), reason};
            if (reason)
                unfit.insert(t->id());
            // A catalog that lists an id twice keeps the first reading.
            if (!applied.contains(t->id()))
                applied.insert(t->id(), readings[i]);
            r.items << item;
        }
        r.drifted = engine->drifted(applied);
        r.drifted.removeIf([&](const TweakPtr &t) { return unfit.contains(t->id()); });
        r.history = engine->history().entries();
        r.setAside = engine->takeSetAside();
        QMetaObject::invokeMethod(this, [this, r, ticket] { publish(r, ticket); }, Qt::QueuedConnection);
    });
}

void TweakStore::publish(const Reading &r, quint64 ticket)
{
    // The batches this reading saw are read back before anyone hears of the new items.
    for (auto it = m_unreadBack.begin(); it != m_unreadBack.end();)
        it = it.value() <= ticket ? m_unreadBack.erase(it) : std::next(it);
    m_items = r.items;
    emit itemsChanged();
    if (r.drifted != m_drifted) {
        m_drifted = r.drifted;
        emit driftedChanged();
    }
    setHistory(r.history);
    setLoading(false);
    if (!r.setAside.isEmpty())
        emit toastMade(Toast::error(r.setAside.join(QLatin1Char(' '))));
}

// --- Derived lists and counts

QStringList TweakStore::categories() const
{
    // With tweaks in B, Zed and A and known categories B and C, the result is B, A, Zed: C has no
    // tweak and is left out.
    QSet<QString> names;
    for (const TweakItem &i : m_items)
        names.insert(i.category());
    QStringList list;
    for (const QString &known : CategoryInfo::known())
        if (names.remove(known))
            list << known;
    QStringList others(names.cbegin(), names.cend());
    std::sort(others.begin(), others.end()); // by UTF-16 code unit, not localised
    return list + others;
}

int TweakStore::count(const QString &category) const
{
    if (category == QLatin1String("All"))
        return int(m_items.size());
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [&](const TweakItem &i) { return i.category() == category; }));
}

QList<TweakItem> TweakStore::visible(const QString &category, const TweakFilter &filter) const
{
    return where(m_items, [&](const TweakItem &i) { return filter.keeps(i, category); });
}

QList<TweakItem> TweakStore::recommended() const
{
    return where(m_items, [](const TweakItem &i) { return i.recommended() && !i.unfit; });
}

QList<TweakItem> TweakStore::recommendedPending() const
{
    return where(recommended(), [](const TweakItem &i) { return !i.applied && i.riskLevel() != Risk::high; });
}

QList<TweakItem> TweakStore::appliedByZorvek() const
{
    // A tweak for another kind of Mac is never reverted from here.
    return where(m_items, [](const TweakItem &i) { return i.byZorvek && !i.unfit; });
}

int TweakStore::appliedCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const TweakItem &i) { return i.applied; }));
}

int TweakStore::undoneCount() const
{
    return int(std::count_if(m_history.cbegin(), m_history.cend(), [](const ChangeEntry &e) {
        return e.kind == QLatin1String("Reverted") && !e.error;
    }));
}

int TweakStore::highRiskOn() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const TweakItem &i) { return i.applied && i.riskLevel() == Risk::high; }));
}

const TweakItem *TweakStore::item(const QString &id) const
{
    // The pointer leads into m_items and lasts until the next publish(); with an id listed twice,
    // the first wins.
    for (const TweakItem &i : m_items)
        if (i.id() == id)
            return &i;
    return nullptr;
}

// --- Switching and batches

void TweakStore::toggle(const TweakItem &caller)
{
    // The store's own item is the last refresh's; a caller may hold an older copy.
    // While a batch for the tweak runs, or before its result is read back, its
    // applied flag is stale and would switch the wrong way.
    const TweakItem *current = item(caller.id());
    if (!current || current->unfit || isBusy(current->id()) || m_unreadBack.contains(current->id()))
        return;
    if (!current->applied && current->needsConfirmation()) {
        setConfirming(*current);
        return;
    }
    perform(QList<TweakItem>{*current}, !current->applied);
}

void TweakStore::confirmPending()
{
    if (!m_confirming)
        return;
    // Copied out before setConfirming() empties the member it comes from.
    const TweakItem item = *m_confirming;
    setConfirming(std::nullopt);
    perform(QList<TweakItem>{item}, true);
}

void TweakStore::perform(const QList<TweakItem> &items, bool apply, const Done &done)
{
    if (!m_engine || items.isEmpty())
        return;
    const Marks before = marks();
    hold(items, +1);
    announce(before);
    // A tweak for another kind of Mac is neither applied nor reverted: it fails
    // with the reason and changes nothing.
    Errors refused;
    QList<TweakPtr> tweaks;
    for (const TweakItem &i : items) {
        if (const std::optional<QString> reason = m_profile.unfitReason(i.def().requires_))
            refused.insert(i.id(), *reason);
        else
            tweaks << i.tweak;
    }
    m_queue->async([this, engine = m_engine.get(), tweaks, items, apply, done, refused] {
        Errors unrecorded;
        Errors errors = apply ? engine->apply(tweaks, &unrecorded) : engine->revert(tweaks, &unrecorded);
        errors.insert(refused);
        QMetaObject::invokeMethod(
            this, [this, items, apply, errors, unrecorded, done] { finish(items, apply, errors, unrecorded, done); },
            Qt::QueuedConnection);
    });
}

TweakStore::Marks TweakStore::marks() const
{
    return {busy(), bulkBusy(), m_celebrating};
}

void TweakStore::announce(const Marks &before)
{
    // A tweak still held by another batch keeps the set as it was, so no signal goes out.
    if (busy() != before.busy)
        emit busyChanged();
    if (bulkBusy() != before.bulk)
        emit bulkBusyChanged();
    if (m_celebrating != before.celebrating)
        emit celebratingChanged();
}

void TweakStore::hold(const QList<TweakItem> &items, int delta)
{
    // Counted per batch, so that the end of one batch leaves the tweaks and the
    // bulk flag of another still-running batch busy.
    for (const TweakItem &i : items) {
        // A new id starts at 0. Two batches on one tweak take it to 2; the first to end leaves 1,
        // still busy, and the second removes it.
        int &n = m_busyCount[i.id()];
        n += delta;
        if (n <= 0)
            m_busyCount.remove(i.id());
    }
    // A batch of one never counts as bulk; its size is the same at both ends, so the count returns
    // to 0.
    if (items.size() > 1)
        m_bulkCount += delta;
}

void TweakStore::finish(const QList<TweakItem> &items, bool apply, const Errors &errors, const Errors &unrecorded,
                        const Done &done)
{
    // The batch's end is one change: its busy marks are gone and its toast and
    // celebration are in place before observers hear of any of it, so that the
    // mascot goes from working straight to the batch's outcome.
    const Marks before = marks();
    hold(items, -1);
    // May set m_celebrating without a signal; announce() sends it after the toast.
    const Toast toast = report(items, errors, unrecorded, apply);
    emit toastMade(toast);
    announce(before);
    refresh();
    // refresh() has just raised the ticket. If it is now 5, a reading 4 still under way leaves
    // these ids in place when published, and reading 5 lets the tweaks be toggled again.
    for (const TweakItem &i : items)
        m_unreadBack.insert(i.id(), m_refreshTicket);
    // Runs before the new reading is published, so m_items does not show the batch's result yet.
    if (done)
        done(errors);
    emit batchFinished();
}

Toast TweakStore::report(const QList<TweakItem> &items, const Errors &errors, const Errors &unrecorded, bool apply)
{
    // The first tweak in the batch's order that `of` holds, as its name and text,
    // with the count of the others.
    const auto first = [&](const Errors &of) {
        // Falls back to the map's first key and its text when no item of the batch is in it; the
        // map must not be empty, which is checked before both calls.
        QString name = of.firstKey();
        QString text = of.first();
        const auto it = std::find_if(items.cbegin(), items.cend(), [&](const TweakItem &i) { return of.contains(i.id()); });
        if (it != items.cend()) {
            name = it->name();
            text = of.value(it->id());
        }
        if (of.size() >= 2)
            text += QStringLiteral(" (+%1 more)").arg(of.size() - 1);
        return std::pair{name, text};
    };
    if (!errors.isEmpty()) {
        const auto [name, error] = first(errors);
        return Toast::error(name + QStringLiteral(": ") + error);
    }
    QString text = items.size() == 1 ? items.first().name() : QStringLiteral("%1 tweaks").arg(items.size());
    text += apply ? QStringLiteral(" applied.") : QStringLiteral(" undone.");
    const auto any = [&](bool (TweakItem::*flag)() const) {
        return std::any_of(items.cbegin(), items.cend(), [&](const TweakItem &i) { return (i.*flag)(); });
    };
    if (any(&TweakItem::logout))
        text += QStringLiteral(" Log out and back in to finish.");
    else if (any(&TweakItem::reboot))
        text += QStringLiteral(" Restart to finish.");
    // The change stands; that Zorvek's records do not show it is an error.
    if (!unrecorded.isEmpty()) {
        const auto [name, note] = first(unrecorded);
        // The text already opens with a lone tweak's name, so It stands for it; a larger batch
        // names the tweak concerned.
        const QString what = items.size() == 1 ? QStringLiteral("It") : name;
        return Toast::error(text + QLatin1Char(' ') + what + QStringLiteral(" could not be recorded: ") + note);
    }
    // Reached only when nothing failed and everything was recorded, so a batch with an error never
    // celebrates.
    if (apply) {
        // Announced with the batch's end. Every such batch waits on its own, and
        // the first wait to end ends the celebration.
        m_celebrating = true;
        m_after(3000, this, [this] { setCelebrating(false); });
    }
    return Toast::plain(text);
}

void TweakStore::reapplyDrifted()
{
    QSet<QString> ids;
    for (const TweakPtr &t : m_drifted)
        ids.insert(t->id());
    // Drift is kept as tweaks while perform() takes items, so they are matched by id; without
    // drift the batch is empty and nothing happens.
    perform(where(m_items, [&](const TweakItem &i) { return ids.contains(i.id()); }), true);
}

// --- Profile files

void TweakStore::exportProfileTo(const QString &path)
{
    ProfileFile profile;
    for (const TweakItem &i : m_items)
        if (i.applied)
            profile.tweaks << i.id();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the target at commit(), so a failed write
    // leaves an old profile intact.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(profile.encode()) >= 0 && file.commit();
    if (!saved) {
        emit toastMade(Toast::error(QStringLiteral("Could not save the profile: ") + file.errorString()));
        return;
    }
    emit toastMade(Toast::plain(QStringLiteral("Profile saved with %1 tweaks.").arg(appliedCount())));
}

void TweakStore::importProfileFrom(const QString &path)
{
    // Chosen by the user: anything that is not a regular file of a profile's size is none.
    const RegularFile::Contents file = RegularFile::read(path, Paths::kStoreLimit);
    const std::optional<ProfileFile> profile = file ? ProfileFile::decode(file.bytes) : std::nullopt;
    if (!profile) {
        emit toastMade(Toast::error(QStringLiteral("That file is not a Zorvek profile.")));
        return;
    }
    const QSet<QString> ids(profile->tweaks.cbegin(), profile->tweaks.cend());
    const QList<TweakItem> batch =
        where(m_items, [&](const TweakItem &i) { return ids.contains(i.id()) && !i.unfit && !i.applied; });
    if (batch.isEmpty()) {
        emit toastMade(Toast::plain(QStringLiteral("Everything in that profile is already applied.")));
        return;
    }
    // A profile applies straight away, without the confirmation a switch asks for.
    perform(batch, true);
}
