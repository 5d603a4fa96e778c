/*
 * Carries a question from the composer to the agent and its answer back into one chat bubble.
 * send() adds the user's bubble, turns thinking on and starts the agent; partial text comes back
 * through LiveText and showLive(), the end result through answered() and finish(), which turns
 * thinking off again. Callbacks carry the m_generation of their question, so one that arrives
 * after newChat() is dropped. run() carries out suggestion buttons through the store and finds the
 * row to mark by ids, since the conversation may have changed meanwhile.
 */
#include "AskZorModel.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The streamed text not shown yet: each report replaces the one before it, so
// that at most one copy waits for the main thread however fast the text comes.
struct LiveText
{
    QMutex lock;
    QString text;
    // True from the moment a call is queued until that call takes the text; while it is true, new
    // reports only replace the text.
    bool posted = false;
};

// The page a "page" suggestion names; nothing for a tweak category.
std::optional<Page> namedPage(const QString &target)
{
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
    // The match is exact and case-sensitive: "health" names no page here and would be taken as a
    // tweak category by run().
    for (const auto &[name, page] : pages)
        if (name == target)
            return page;
    return std::nullopt;
}

} // namespace

AskZorModel::AskZorModel(std::unique_ptr<AskStore> store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_rows(new ChatListModel(this))
    , m_settings(new ZorSettingsModel(this))
{
    // Added before the signals are connected. With this one bubble the count is 1, so
    // showsStarters() is true until the first question.
    m_rows->append(ChatMessage::greeting());
    // showsThinkingRow() depends on the count, on who wrote the last bubble and on thinking, so
    // all three signals must lead to conversationChanged.
    connect(m_rows, &ChatListModel::countChanged, this, &AskZorModel::conversationChanged);
    connect(m_rows, &ChatListModel::lastChanged, this, &AskZorModel::conversationChanged);
    connect(this, &AskZorModel::thinkingChanged, this, &AskZorModel::conversationChanged);
}

// Members go in reverse order: the agent first, the store later, and only then does ~QObject
// delete the child models and drop calls still queued for this object.
AskZorModel::~AskZorModel() = default;

void AskZorModel::setInput(const QString &text)
{
    if (text == m_input)
        return;
    m_input = text;
    emit inputChanged();
}

void AskZorModel::setThinking(bool on)
{
    if (on == m_thinking)
        return;
    m_thinking = on;
    emit thinkingChanged();
}

void AskZorModel::setShowSettings(bool on)
{
    if (on == m_showSettings)
        return;
    m_showSettings = on;
    emit showSettingsChanged();
}

QStringList AskZorModel::starters()
{
    return {QStringLiteral("What should I optimize on this Mac for gaming?"),
            QStringLiteral("Which tweaks should I NOT use on my Mac?"),
            QStringLiteral("My games stutter. What can I check?"),
            QStringLiteral("Why is my Mac running hot or slow?"),
            QStringLiteral("Explain what is already applied on my Mac")};
}

QString AskZorModel::headerMood() const
{
    return m_thinking ? QStringLiteral("thinking") : QStringLiteral("happy");
}

QString AskZorModel::subtitle() const
{
    return m_thinking ? QStringLiteral("Thinking\u2026") : QStringLiteral("AI assistant");
}

ZorAgent &AskZorModel::agent()
{
    // newChat() comes through here too, so it creates the agent even when nothing was asked yet.
    if (!m_agent)
        m_agent = std::make_unique<ZorAgent>(m_store->agent());
    return *m_agent;
}

void AskZorModel::send(const QString &text)
{
    const QString question = text.trimmed();
    if (question.isEmpty() || m_thinking)
        return;
    // Cleared only after the checks above, so a refused question stays in the composer.
    setInput(QString());
    m_rows->append(ChatMessage::user(question));
    // Without this the new answer could be written into an earlier bubble.
    m_liveID.reset();
    setThinking(true);
    const quint64 generation = ++m_generation;

    // Called on the client's thread; the agent stops calling it before it goes,
    // and a post to this model is dropped once the model is gone.
    const auto live = std::make_shared<LiveText>();
    // If "A", "AB" and "ABC" arrive before the main thread gets to run, the first queues a call,
    // the other two only replace the text, and that one call shows "ABC".
    const ZorAgent::OnText onText = [this, generation, live](const QString &soFar) {
        {
            QMutexLocker hold(&live->lock);
            live->text = soFar;
            if (std::exchange(live->posted, true))
                return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, live] {
                QString text;
                {
                    QMutexLocker hold(&live->lock);
                    text = std::exchange(live->text, QString());
                    // Reset under the same lock that takes the text: a report either got in before
                    // and is shown now, or finds false and queues its own call. Resetting it
                    // elsewhere could leave the last text unshown.
                    live->posted = false;
                }
                showLive(text, generation);
            },
            Qt::QueuedConnection);
    };
    const QFuture<ZorAgent::Answer> task = agent().ask(question, onText);
    m_task = task;
    auto *watcher = new QFutureWatcher<ZorAgent::Answer>(this);
    // Connected before setFuture(), so that a task that ends at once is still noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // Not a plain delete, because the watcher is still emitting the signal that runs this
        // code.
        watcher->deleteLater();
        answered(watcher->future(), generation);
    });
    watcher->setFuture(task);
}

// While another answer runs, the panel still opens but send() ignores the question.
void AskZorModel::openWith(const QString &question)
{
    setShowSettings(false);
    m_store->openPanel();
    send(question);
}

void AskZorModel::stop()
{
    // Thinking and the generation stay as they are, so the cancelled task still reaches
    // answered(), which closes the bubble.
    if (m_task)
        m_task->cancel();
}

bool AskZorModel::answering() const
{
    return m_task && !m_task->isFinished();
}

void AskZorModel::newChat()
{
    if (m_task)
        m_task->cancel();
    // From here answered() ignores the old task and finish() never runs for it, which is why
    // thinking and the live bubble are reset by hand below. m_task stays set, so answering() can
    // be true until the cancelled task has really ended.
    ++m_generation;
    setThinking(false);
    m_liveID.reset();
    agent().setHistory({});
    m_rows->reset({ChatMessage::greeting()});
}

void AskZorModel::showLive(const QString &text, quint64 generation)
{
    // finish() does not raise the generation, so the thinking test is what stops a late partial
    // text from adding a bubble after the final answer. Empty text would make a blank bubble.
    if (generation != m_generation || !m_thinking || text.isEmpty())
        return;
    if (m_liveID) {
        if (const ChatMessage *live = m_rows->find(*m_liveID)) {
            ChatMessage changed = *live;
            changed.text = text;
            m_rows->update(changed);
            return;
        }
    }
    // The first text of an answer. Its bubble makes the last row an assistant's one, which hides
    // the thinking row.
    const ChatMessage bubble = ChatMessage::assistant(text);
    m_liveID = bubble.id;
    m_rows->append(bubble);
}

void AskZorModel::answered(const QFuture<ZorAgent::Answer> &future, quint64 generation)
{
    if (generation != m_generation)
        return;
    const QString stopped = QStringLiteral("Stopped.");
    // A failed question's future counts as cancelled too: its error tells them apart.
    try {
        // Tested first, so an answer that did arrive is shown even if the future was also
        // cancelled.
        if (future.resultCount() > 0) {
            const ZorAgent::Answer answer = future.result();
            QList<ChatSuggestion> suggestions;
            for (const AgentSuggestion &s : answer.suggestions)
                suggestions.append(ChatSuggestion::from(s));
            finish(answer.text.isEmpty() ? QStringLiteral("(no answer)") : answer.text, false, suggestions);
            return;
        }
        // waitForFinished() is not const, hence the copy, which shares the same state. The task
        // has already ended, so this does not block.
        QFuture<ZorAgent::Answer>(future).waitForFinished(); // rethrows the question's error
        finish(stopped, true, {}); // cancelled: its error was never kept
    } catch (...) {
        // An error for which failureText() gives no text also ends as "Stopped.".
        finish(ZorAgent::failureText(std::current_exception()).value_or(stopped), true, {});
    }
}

// Replaces the streamed text with the final one, so after a stop the bubble reads "Stopped." and
// not the part received so far. If nothing was streamed, a new bubble is added.
void AskZorModel::finish(const QString &text, bool isError, const QList<ChatSuggestion> &suggestions)
{
    const ChatMessage *live = m_liveID ? m_rows->find(*m_liveID) : nullptr;
    if (live) {
        ChatMessage done = *live;
        done.text = text;
        done.isError = isError;
        done.suggestions = suggestions;
        m_rows->update(done);
    } else {
        m_rows->append(ChatMessage::assistant(text, isError, suggestions));
    }
    m_liveID.reset();
    setThinking(false);
    m_task.reset();
}

void AskZorModel::run(const QString &suggestionId, const QString &messageId, bool apply)
{
    const ChatMessage *message = m_rows->find(QUuid(messageId));
    if (!message)
        return;
    for (const ChatSuggestion &s : message->suggestions)
        if (s.id == QUuid(suggestionId)) {
            // Carrying it out can update the message that holds this suggestion, so the work is
            // done on a copy.
            const ChatSuggestion copy = s;
            run(copy, message->id, apply);
            return;
        }
}

void AskZorModel::run(const ChatSuggestion &s, const QUuid &messageId, bool apply)
{
    if (s.kind == QLatin1String("tweak")) {
        const QList<TweakItem> items = m_store->items();
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const TweakItem &i) { return i.tweak && i.def().id == s.target; });
        if (it == items.end())
            return;
        const TweakItem item = *it;
        // The secondary button only shows the tweak: it sets the search to its name and opens its
        // category.
        if (!apply) {
            m_store->setSearch(item.name());
            m_store->setPage(Page::tweaksPage(item.category()));
            return;
        }
        // Tested before fitness: a tweak that is on but unfit reads "Already on".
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
        // Set before apply(), so that even a callback that came at once would write its result
        // last.
        setSuggestionState(messageId, s.id, ChatSuggestion::kApplying.toString());
        // The callback may come after this model is gone. It keeps ids, not pointers, so after
        // newChat() it finds no message and changes nothing.
        const QPointer<AskZorModel> self(this);
        m_store->apply(item, [self, messageId, id = s.id](const AskStore::Errors &errors) {
            if (self)
                self->setSuggestionState(messageId, id, errors.isEmpty() ? QStringLiteral("Applied")
                                                                         : QStringLiteral("Failed"));
        });
        return;
    }
    // Actions ignore `apply`: both buttons do the same. An unknown target does nothing.
    if (s.kind == QLatin1String("action")) {
        if (s.target == QLatin1String("check_health")) {
            m_store->runHealth();
            m_store->setPage(Page(Page::health));
            setSuggestionState(messageId, s.id, QStringLiteral("Done"));
        } else if (s.target == QLatin1String("apply_recommended")) {
            // Applies nothing itself: it opens the tweaks page limited to the recommended ones,
            // and the row keeps its state.
            m_store->setOnlyRecommended(true);
            m_store->setPage(Page::tweaksPage(QStringLiteral("All")));
        }
        return;
    }
    // "Health" opens that page; a name missing from the table is passed on as a tweak category.
    if (s.kind == QLatin1String("page"))
        m_store->setPage(namedPage(s.target).value_or(Page::tweaksPage(s.target)));
}

void AskZorModel::setSuggestionState(const QUuid &messageId, const QUuid &suggestionId, const QString &state)
{
    const ChatMessage *message = m_rows->find(messageId);
    if (!message)
        return;
    // Rows are replaced whole through update(), so the state is changed in a copy that keeps the
    // message's id.
    ChatMessage changed = *message;
    for (ChatSuggestion &s : changed.suggestions)
        if (s.id == suggestionId) {
            s.state = state;
            m_rows->update(changed);
            return;
        }
}
