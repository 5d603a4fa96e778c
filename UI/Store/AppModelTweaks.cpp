// The store's tweak half: refresh, the derived lists, switching, batches and
// their toasts, and profile files.
#include "AppModel.h"

#include "CategoryInfo.h"
#include "ProfileFile.h"
#include "StoreValues.h"

#include "System/SerialQueue.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

// What one refresh read on the engine queue.
struct AppModel::Reading
{
    QList<TweakItem> items;
    QList<TweakPtr> drifted;
    QList<ChangeEntry> history;
};

namespace {

// QChar::isSpace() accepts these characters too, so searchKey() needs this test to stop trimming
// at them.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
           || c == QChar(0x2029);
}

// Trimmed of horizontal white space only, then lowercased.
QString searchKey(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text of nothing but spaces moves begin up to end and gives an empty key, which visible()
    // takes as no search. A line break stops either scan: "  Foo\n " becomes "foo\n".
    while (begin < end && text[begin].isSpace() && !isLineBreak(text[begin]))
        ++begin;
    while (end > begin && text[end - 1].isSpace() && !isLineBreak(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toLower();
}

QList<TweakItem> where(const QList<TweakItem> &items, const std::function<bool(const TweakItem &)> &keep)
{
    QList<TweakItem> list;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(list), keep);
    return list;
}

} // namespace

// Takes the reading on the engine queue and hands it to publish() by a queued call, so the members
// are only changed on this object's thread. The profile is copied into the job for the same
// reason.
void AppModel::refresh()
{
    if (!m_engine) {
        // No reading will be queued, so publish() will not clear the loading flag.
        setLoading(false);
        return;
    }
    // Tickets rise by one per refresh, which lets publish() tell whether a reading was asked for
    // before or after a batch ended.
    const quint64 ticket = ++m_refreshTicket;
    m_queue->async([this, engine = m_engine.get(), profile = m_profile, ticket] {
        Reading r;
        QMap<QString, bool> applied;
        for (const TweakPtr &t : engine->tweaks()) {
            TweakItem item{t, engine->isApplied(*t), engine->backups().contains(t->id()),
                           profile.unfitReason(t->def().requires_)};
            // A catalog that lists an id twice keeps the first reading.
            if (!applied.contains(t->id()))
                applied.insert(t->id(), item.applied);
            r.items << item;
        }
        // Drift is judged from the flags just read, so it agrees with the items of the same
        // reading.
        r.drifted = engine->drifted(applied);
        r.history = engine->history().entries();
        QMetaObject::invokeMethod(this, [this, r, ticket] { publish(r, ticket); }, Qt::QueuedConnection);
    });
}

// Marks in m_unreadBack carry the ticket of the refresh that followed their batch. A mark of 7 is
// dropped by reading 7 or any later one, but survives reading 6, which may have been taken before
// the batch ran.
void AppModel::publish(const Reading &r, quint64 ticket)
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
}

// Known categories come first in CategoryInfo's order, then the others sorted. Items in Power,
// Zed, Gaming and Audio give Gaming, Power, Audio, Zed.
QStringList AppModel::categories() const
{
    QSet<QString> names;
    for (const TweakItem &i : m_items)
        names.insert(i.category());
    QStringList list;
    // remove() is true only for a name that was present, so this pass both picks the known names
    // and leaves just the unknown ones in the set.
    for (const QString &known : CategoryInfo::known())
        if (names.remove(known))
            list << known;
    QStringList others(names.cbegin(), names.cend());
    std::sort(others.begin(), others.end()); // by UTF-16 code unit, not localised
    return list + others;
}

// Counts without the search and filters that visible() applies, so the number can exceed the
// length of the visible list.
int AppModel::count(const QString &category) const
{
    if (category == QLatin1String("All"))
        return int(m_items.size());
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [&](const TweakItem &i) { return i.category() == category; }));
}

// An item must pass each condition, and a filter that is not set lets everything through. The
// search text may occur anywhere in the name or the description, in any letter case.
QList<TweakItem> AppModel::visible(const QString &category) const
{
    const QString key = searchKey(m_search);
    const bool all = category == QLatin1String("All");
    return where(m_items, [&](const TweakItem &i) {
        return (all || i.category() == category) && (!m_riskFilter || *m_riskFilter == i.riskLevel())
               && (!m_onlyApplied || i.applied) && (!m_onlyRecommended || i.recommended())
               && (key.isEmpty() || i.name().toLower().contains(key) || i.description().toLower().contains(key));
    });
}

QVariantList AppModel::visibleItems(const QString &category) const
{
    return StoreValues::list(visible(category));
}

// Includes tweaks that are already applied; recommendedPending() narrows this list further.
QList<TweakItem> AppModel::recommended() const
{
    return where(m_items, [](const TweakItem &i) { return i.recommended() && !i.unfit; });
}

// High-risk tweaks are left out here although recommended() lists them, so this can be empty while
// a recommended tweak is still off.
QList<TweakItem> AppModel::recommendedPending() const
{
    return where(recommended(), [](const TweakItem &i) { return !i.applied && i.riskLevel() != Risk::high; });
}

QList<TweakItem> AppModel::appliedByZorvek() const
{
    return where(m_items, [](const TweakItem &i) { return i.byZorvek; });
}

QVariantList AppModel::recommendedList() const
{
    return StoreValues::list(recommended());
}

QVariantList AppModel::recommendedPendingList() const
{
    return StoreValues::list(recommendedPending());
}

QVariantList AppModel::appliedByZorvekList() const
{
    return StoreValues::list(appliedByZorvek());
}

int AppModel::appliedCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const TweakItem &i) { return i.applied; }));
}

// Counts history entries, not tweaks: one tweak reverted twice adds two. Reverts that ended in an
// error are not counted.
int AppModel::undoneCount() const
{
    return int(std::count_if(m_history.cbegin(), m_history.cend(), [](const ChangeEntry &e) {
        return e.kind == QLatin1String("Reverted") && !e.error;
    }));
}

int AppModel::highRiskOn() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const TweakItem &i) { return i.applied && i.riskLevel() == Risk::high; }));
}

// Returns the first match, or null for an unknown id. The pointer leads into m_items, so it must
// not be kept past the next publish(), which replaces that list.
const TweakItem *AppModel::item(const QString &id) const
{
    for (const TweakItem &i : m_items)
        if (i.id() == id)
            return &i;
    return nullptr;
}

// Accepts items and ids mixed in one list. An item is taken as passed, even if the store holds a
// newer one, while an id is looked up. Ids that match nothing are dropped, so the result can be
// shorter than the input.
QList<TweakItem> AppModel::itemsFrom(const QVariantList &list) const
{
    QList<TweakItem> items;
    for (const QVariant &v : list) {
        if (v.metaType() == QMetaType::fromType<TweakItem>())
            items << v.value<TweakItem>();
        else if (const TweakItem *i = item(v.toString()))
            items << *i;
    }
    return items;
}

void AppModel::toggle(const TweakItem &caller)
{
    // The store's own item is the last refresh's; a caller may hold an older copy.
    // While a batch for the tweak runs, or before its result is read back, its
    // applied flag is stale and would switch the wrong way.
    const TweakItem *current = item(caller.id());
    if (!current || isBusy(current->id()) || m_unreadBack.contains(current->id()))
        return;
    // Only switching on asks first; switching off goes straight to perform().
    if (!current->applied && current->needsConfirmation()) {
        setConfirming(*current);
        return;
    }
    perform(QList<TweakItem>{*current}, !current->applied);
}

void AppModel::toggle(const QVariant &item)
{
    const QList<TweakItem> items = itemsFrom({item});
    if (!items.isEmpty())
        toggle(items.first());
}

void AppModel::confirmPending()
{
    if (!m_confirming)
        return;
    // Copied out first, because the next line clears m_confirming and a reference into it would no
    // longer be valid.
    const TweakItem item = *m_confirming;
    setConfirming(std::nullopt);
    perform(QList<TweakItem>{item}, true);
}

// Runs the batch as one job on the engine queue, then finish() on this object's thread. With no
// engine or no items it returns at once and done is not called, so callers must not wait for it.
void AppModel::perform(const QList<TweakItem> &items, bool apply, const Done &done)
{
    if (!m_engine || items.isEmpty())
        return;
    // Marked before the job is queued, so toggle() refuses these tweaks from here on. finish()
    // takes the marks off again with the same list.
    changeBusy(items, +1);
    QList<TweakPtr> tweaks;
    for (const TweakItem &i : items)
        tweaks << i.tweak;
    m_queue->async([this, engine = m_engine.get(), tweaks, items, apply, done] {
        Errors unrecorded;
        const Errors errors = apply ? engine->apply(tweaks, &unrecorded) : engine->revert(tweaks, &unrecorded);
        QMetaObject::invokeMethod(
            this, [this, items, apply, errors, unrecorded, done] { finish(items, apply, errors, unrecorded, done); },
            Qt::QueuedConnection);
    });
}

void AppModel::perform(const QVariantList &items, bool apply)
{
    perform(itemsFrom(items), apply);
}

// Each +1 needs a later -1 with the same items. If two batches hold one tweak its count is 2; the
// first to end leaves 1, and the tweak stays busy until the second ends.
void AppModel::changeBusy(const QList<TweakItem> &items, int delta)
{
    // Counted per batch, so that the end of one batch leaves the tweaks and the
    // bulk flag of another still-running batch busy.
    const QSet<QString> before = busy();
    const bool bulkBefore = bulkBusy();
    for (const TweakItem &i : items) {
        // n refers into the map, so it must not be used after the remove() below.
        int &n = m_busyCount[i.id()];
        n += delta;
        if (n <= 0)
            m_busyCount.remove(i.id());
    }
    if (items.size() > 1)
        m_bulkCount += delta;
    // Compared with the state before the change, so a second batch over tweaks that are already
    // busy sends no signal.
    if (busy() != before)
        emit busyChanged();
    if (bulkBusy() != bulkBefore)
        emit bulkBusyChanged();
}

void AppModel::finish(const QList<TweakItem> &items, bool apply, const Errors &errors, const Errors &unrecorded,
                      const Done &done)
{
    // The mascot goes from working straight to the batch's outcome.
    m_moodHeld = true;
    changeBusy(items, -1);
    report(items, errors, unrecorded, apply);
    m_moodHeld = false;
    // Called once, after both the busy state and the toast have changed.
    moodInputsChanged();
    // Must come before the loop below, which stores the ticket this call takes. If reading 4 is
    // still on its way when the batch ends, this makes ticket 5, and publishing 4 leaves the marks
    // in place. With the old ticket, reading 4 would clear them while its flags could predate the
    // batch.
    refresh();
    for (const TweakItem &i : items)
        m_unreadBack.insert(i.id(), m_refreshTicket);
    // At this point the new reading is queued but not published, so m_items can still show the
    // flags from before the batch.
    if (done)
        done(errors);
}

// Shows a single toast per batch: errors come first, then changes that were not recorded, then
// plain success.
void AppModel::report(const QList<TweakItem> &items, const Errors &errors, const Errors &unrecorded, bool apply)
{
    // The first tweak in the batch's order that `of` holds, as its name and text,
    // with the count of the others.
    const auto first = [&](const Errors &of) {
        // Needs a non-empty map, which both callers check. The first key and its text stand in if
        // no item of the batch has an entry.
        QString name = of.firstKey();
        QString text = of.first();
        const auto it = std::find_if(items.cbegin(), items.cend(), [&](const TweakItem &i) { return of.contains(i.id()); });
        if (it != items.cend()) {
            name = it->name();
            text = of.value(it->id());
        }
        // With three entries the text ends in " (+2 more)".
        if (of.size() >= 2)
            text += QStringLiteral(" (+%1 more)").arg(of.size() - 1);
        return std::pair{name, text};
    };
    if (!errors.isEmpty()) {
        const auto [name, error] = first(errors);
        setToast(Toast::error(name + QStringLiteral(": ") + error));
        return;
    }
    // A single tweak is named, as in "Foo applied."; three become "3 tweaks applied."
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
        // For a single tweak the text already begins with its name; for a larger batch the
        // affected tweak has to be named.
        const QString what = items.size() == 1 ? QStringLiteral("It") : name;
        setToast(Toast::error(text + QLatin1Char(' ') + what + QStringLiteral(" could not be recorded: ") + note));
        return;
    }
    setToast(Toast::plain(text));
    // Reached only if nothing failed and everything was recorded; undoing does not celebrate.
    if (apply) {
        setCelebrating(true);
        m_services.after(3000, this, [this] { setCelebrating(false); });
    }
}

void AppModel::reapplyDrifted()
{
    QSet<QString> ids;
    for (const TweakPtr &t : m_drifted)
        ids.insert(t->id());
    // The drifted list holds bare tweaks, so their items are looked up by id. With nothing drifted
    // the batch is empty and perform() does nothing.
    perform(where(m_items, [&](const TweakItem &i) { return ids.contains(i.id()); }), true);
}

void AppModel::exportProfile()
{
    emit profileSaveRequested(ProfileFile::suggestedName);
}

void AppModel::importProfile()
{
    emit profileOpenRequested();
}

void AppModel::exportProfileTo(const QUrl &location)
{
    if (location.isEmpty())
        return;
    // Takes in every applied tweak, whether or not Zorvek switched it on.
    ProfileFile profile;
    for (const TweakItem &i : m_items)
        if (i.applied)
            profile.tweaks << i.id();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing profile as it was.
    QSaveFile file(location.toLocalFile());
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(profile.encode()) >= 0 && file.commit();
    if (!saved) {
        setToast(Toast::error(QStringLiteral("Could not save the profile: ") + file.errorString()));
        return;
    }
    setToast(Toast::plain(QStringLiteral("Profile saved with %1 tweaks.").arg(appliedCount())));
}

void AppModel::importProfileFrom(const QUrl &location)
{
    if (location.isEmpty())
        return;
    QFile file(location.toLocalFile());
    // A file that cannot be opened and one that cannot be decoded both end in the same toast.
    const std::optional<ProfileFile> profile =
        file.open(QIODevice::ReadOnly) ? ProfileFile::decode(file.readAll()) : std::nullopt;
    if (!profile) {
        setToast(Toast::error(QStringLiteral("That file is not a Zorvek profile.")));
        return;
    }
    const QSet<QString> ids(profile->tweaks.cbegin(), profile->tweaks.cend());
    // Ids this catalog does not have are passed over without a message, as are unfit tweaks and
    // those already on.
    const QList<TweakItem> batch =
        where(m_items, [&](const TweakItem &i) { return ids.contains(i.id()) && !i.unfit && !i.applied; });
    if (batch.isEmpty()) {
        setToast(Toast::plain(QStringLiteral("Everything in that profile is already applied.")));
        return;
    }
    // A profile applies straight away, without the confirmation a switch asks for.
    perform(batch, true);
}

QString AppModel::categoryIcon(const QString &category) const
{
    return CategoryInfo::icon(category);
}

QString AppModel::categorySubtitle(const QString &category) const
{
    return CategoryInfo::subtitle(category);
}
