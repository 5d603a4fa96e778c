// The suggestion buttons under the assistant's answers.
#include "AskZorModel.h"

#include <QPointer>

#include <algorithm>

namespace {

// The page a "page" suggestion names; nothing for a tweak category.
std::optional<Page> namedPage(const QString &target)
{
    // Names must match exactly, case included. "NetworkTools" leads to Page::network, and "Tweaks"
    // to the page of all tweaks rather than to a category called Tweaks.
    static const QList<std::pair<QString, Page>> pages = {
        {QStringLiteral("Monitor"), Page(Page::monitor)},
        {QStringLiteral("Health"), Page(Page::health)},
        {QStringLiteral("History"), Page(Page::history)},
        {QStringLiteral("NetworkTools"), Page(Page::network)},
        {QStringLiteral("Boost"), Page(Page::boost)},
        {QStringLiteral("Cleaner"), Page(Page::cleaner)},
        {QStringLiteral("Startup"), Page(Page::startup)},
        {QStringLiteral("Crashes"), Page(Page::crashes)},
        {QStringLiteral("Reports"), Page(Page::reports)},
        {QStringLiteral("WindowsGames"), Page(Page::windowsGames)},
        {QStringLiteral("Uninstaller"), Page(Page::uninstaller)},
        {QStringLiteral("Settings"), Page(Page::settings)},
        {QStringLiteral("Tweaks"), Page::tweaksPage(QStringLiteral("All"))},
    };
    for (const auto &[name, page] : pages)
        if (name == target)
            return page;
    return std::nullopt;
}

} // namespace

void AskZorModel::run(const QString &suggestionId, const QString &messageId, bool apply)
{
    const ChatMessage *message = m_rows->find(QUuid(messageId));
    if (!message)
        return;
    for (const ChatSuggestion &s : message->suggestions)
        if (s.id == QUuid(suggestionId)) {
            // Row updates made during the action overwrite the message this suggestion lies in, so
            // the action works on its own copy.
            const ChatSuggestion copy = s;
            run(copy, message->id, apply);
            return;
        }
}

// The kind picks the branch, and an unknown kind does nothing. Only a tweak looks at apply: false
// shows it in the list, true goes on to apply it.
void AskZorModel::run(const ChatSuggestion &s, const QUuid &messageId, bool apply)
{
    if (s.kind == QLatin1String("tweak")) {
        const QList<TweakItem> items = m_store->items();
        // Items without a tweak are passed over before def() is asked for.
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const TweakItem &i) { return i.tweak && i.def().id == s.target; });
        if (it == items.end())
            return;
        const TweakItem item = *it;
        if (!apply) {
            m_store->setSearch(item.name());
            m_store->setPage(Page::tweaksPage(item.category()));
            return;
        }
        // Tested before unfit, so an item that is both reads "Already on".
        if (item.applied) {
            setSuggestionState(messageId, s.id, QStringLiteral("Already on"));
            return;
        }
        if (item.unfit) {
            setSuggestionState(messageId, s.id, QStringLiteral("Not for this Mac"));
            return;
        }
        // The window asks first; the row keeps its state whatever the answer.
        if (item.needsConfirmation()) {
            m_store->confirmAndApply(item);
            return;
        }
        // Set before apply is called, so that the result of a callback arriving at once isn't
        // overwritten by the applying text.
        setSuggestionState(messageId, s.id, ChatSuggestion::kApplying.toString());
        const QPointer<AskZorModel> self(this);
        // The callback carries ids, not row pointers: the row may have changed or gone by then,
        // and so may the model, which the QPointer shows by turning null.
        m_store->apply(item, [self, messageId, id = s.id](const AskStore::Errors &errors) {
            if (self)
                self->setSuggestionState(messageId, id, errors.isEmpty() ? QStringLiteral("Applied")
                                                                         : QStringLiteral("Failed"));
        });
        return;
    }
    if (s.kind == QLatin1String("action")) {
        if (s.target == QLatin1String("check_health")) {
            m_store->runHealth();
            m_store->setPage(Page(Page::health));
            setSuggestionState(messageId, s.id, QStringLiteral("Done"));
        } else if (s.target == QLatin1String("apply_recommended")) {
            // This filters the list and opens it; nothing is applied, so the state stays empty and
            // the button can be used again.
            m_store->setOnlyRecommended(true);
            m_store->setPage(Page::tweaksPage(QStringLiteral("All")));
        }
        return;
    }
    // A target that names no page is taken as a tweak category, while "Health" opens the health
    // page.
    if (s.kind == QLatin1String("page"))
        m_store->setPage(namedPage(s.target).value_or(Page::tweaksPage(s.target)));
}

// find gives a const row, so the message is copied, edited and handed to update, which signals the
// row's change. A message or suggestion that is gone is ignored.
void AskZorModel::setSuggestionState(const QUuid &messageId, const QUuid &suggestionId, const QString &state)
{
    const ChatMessage *message = m_rows->find(messageId);
    if (!message)
        return;
    ChatMessage changed = *message;
    for (ChatSuggestion &s : changed.suggestions)
        if (s.id == suggestionId) {
            s.state = state;
            m_rows->update(changed);
            return;
        }
}
