/*
 * Carries one question through a loop of chat requests and tool calls. ask copies the history into
 * a Question, send starts the request on a worker thread, and received takes the reply back on the
 * agent's thread, where it either runs the tools and calls send again or ends the question through
 * answer or failed. m_current points weakly at the newest question, and only that question may
 * write the history. Stopping is cooperative: a flag is set, and the running request and received
 * look at it.
 */
#include "Assistant/ZorAgent.h"

#include "Assistant/CancellationError.h"
#include "Assistant/JsonReadError.h"
#include "System/AIError.h"

#include <QFutureWatcher>
#include <QJsonObject>
#include <QPromise>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

const QString kForceFinal = QStringLiteral(
    "Write your final answer to the user now, in plain text, using what the tools returned. Do not call any tool.");
const QString kUnfinished = QStringLiteral("I could not finish that answer. Try asking in a simpler way.");
const QString kFitsAnyway = QStringLiteral("Here is what fits, with Apply buttons below. Every tweak can be undone.");

QJsonObject message(const QString &role, const QString &content)
{
    return {{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

} // namespace

// One question in flight: its own copy of the conversation, its suggestions and
// round count, and the promise its caller waits on.
struct ZorAgent::Question
{
    QJsonArray conversation;
    // Grows over all rounds and is handed out once, with the answer.
    QList<AgentSuggestion> suggestions;
    int round = 0;
    QPromise<Answer> promise;
    // The latest round's request, kept so that the destructor can wait for it.
    QFuture<ChatReply> pending;
    OnText onText;
    // Atomic because the agent's thread sets it while the request's thread reads it.
    std::atomic_bool abandoned = false;

    // Polled from the request's thread too.
    bool stopped() { return abandoned.load() || promise.isCanceled(); }
};

ZorAgent::ZorAgent(const AgentStore &app, std::chrono::milliseconds timeout)
    : m_app(app)
    , m_client(timeout)
    , m_tools(app)
{
}

ZorAgent::~ZorAgent()
{
    // Taken before abandonCurrent, which clears m_current and would leave nothing to wait for.
    const QuestionPtr q = m_current.lock();
    abandonCurrent();
    // The request uses the client; it notices the abandonment within moments.
    if (q) {
        try {
            q->pending.waitForFinished();
        } catch (...) {
            // Its error has no one left to hear it.
        }
        // Its reply would have been handled by this agent: end the question here, not
        // whenever the request's thread lets go of it.
        if (!q->promise.future().isFinished()) {
            // Cancelled before it is finished, so that the caller sees a cancelled future and not
            // a finished one without a result.
            q->promise.future().cancel();
            q->promise.finish();
        }
    }
}

void ZorAgent::setHistory(const QJsonArray &history)
{
    abandonCurrent();
    m_history = history;
}

// Only raises the flag. The promise is ended later by received, which finds the question stopped
// and reports a cancellation.
void ZorAgent::abandonCurrent()
{
    if (const QuestionPtr q = m_current.lock())
        q->abandoned = true;
    m_current.reset();
}

QFuture<ZorAgent::Answer> ZorAgent::ask(const QString &question, const OnText &onText)
{
    abandonCurrent();
    auto q = std::make_shared<Question>();
    q->conversation = m_history;
    q->conversation.append(message(QStringLiteral("user"), question));
    q->onText = onText;
    q->promise.start();
    QFuture<Answer> future = q->promise.future();
    // m_current is weak: once send has run, the request and the watcher's handler keep the
    // question alive.
    m_current = q;
    send(q);
    return future;
}

void ZorAgent::send(const QuestionPtr &q)
{
    QJsonArray messages{message(QStringLiteral("system"), AgentPrompt(m_app).systemPrompt())};
    // With 30 messages and a limit of 24, from is 6 and messages 6 to 29 are sent. The system
    // prompt comes on top of the limit.
    const qsizetype from = std::max<qsizetype>(0, q->conversation.size() - kMaxHistory);
    for (qsizetype i = from; i < q->conversation.size(); ++i)
        messages.append(q->conversation.at(i));
    // A window that begins inside a tool exchange would start with results whose call was cut off.
    while (messages.size() >= 2 && messages.at(1).toObject().value(QStringLiteral("role")) == QLatin1String("tool"))
        messages.removeAt(1);
    QJsonArray tools = ZorAgent::tools();
    // round counts finished tool rounds from 0, so requests 0 to 4 offer tools and request 5, the
    // sixth, does not.
    if (q->round == kMaxToolRounds) {
        messages.append(message(QStringLiteral("system"), kForceFinal));
        tools = {};
    }

    const OnText streamed = [q](const QString &text) {
        if (q->onText && !q->stopped())
            q->onText(cleanAnswer(text));
    };
    AIClient *client = &m_client;
    // The lambda holds q by shared pointer, so the flags it polls outlive a question the agent has
    // already dropped.
    q->pending = QtConcurrent::run([client, q, messages, tools, streamed](QPromise<ChatReply> &promise) {
        promise.addResult(client->complete(messages, tools, streamed, [q] { return q->stopped(); }));
    });
    auto *watcher = new QFutureWatcher<ChatReply>(&m_context);
    // Connected before setFuture, so that a request that finishes at once is not missed. With
    // m_context as receiver the handler runs on the agent's thread, and it is dropped when the
    // agent goes.
    QObject::connect(watcher, &QFutureWatcher<ChatReply>::finished, &m_context, [this, q, watcher] {
        watcher->deleteLater();
        received(q, watcher->future());
    });
    watcher->setFuture(q->pending);
}

void ZorAgent::received(const QuestionPtr &q, QFuture<ChatReply> future)
{
    // Checked before the reply is looked at, so a late reply runs no tools for a question nobody
    // waits for.
    if (q->stopped()) {
        failed(q, std::make_exception_ptr(CancellationError()));
        return;
    }
    ChatReply reply;
    try {
        // No result means the request threw or was cancelled. waitForFinished rethrows in the
        // first case; if it returns, only the cancellation is left to report.
        if (future.resultCount() == 0) {
            future.waitForFinished(); // rethrows the request's error
            throw CancellationError();
        }
        reply = future.result();
    } catch (...) {
        failed(q, std::current_exception());
        return;
    }

    // The model's message goes in before the tool results, since each result refers by id to a
    // call made in it.
    q->conversation.append(reply.message);
    if (reply.toolCalls.isEmpty()) {
        // Suggestion blocks are cut out before cleaning, which would strip character pairs such as
        // "__" from their JSON too. This also fills q->suggestions before answer reads them.
        answer(q, cleanAnswer(inlineSuggestions(reply.text.value_or(QString()), q->suggestions)));
        return;
    }
    for (const ToolCall &call : reply.toolCalls) {
        const QString result = m_tools.run(call.name, call.arguments, q->suggestions);
        q->conversation.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("tool")},
                                           {QStringLiteral("tool_call_id"), call.id},
                                           {QStringLiteral("content"), result}});
    }
    // Tested after the calls have run, so that the conversation stored by answer holds a result
    // for each call.
    if (q->round == kMaxToolRounds) {
        answer(q, kUnfinished);
        return;
    }
    ++q->round;
    send(q);
}

void ZorAgent::failed(const QuestionPtr &q, std::exception_ptr error)
{
    // In the last round the collected suggestions are worth more than the error, so the question
    // ends as an answer. A stopped question still ends as cancelled.
    if (!q->stopped() && q->round == kMaxToolRounds && !q->suggestions.isEmpty()) {
        answer(q, kFitsAnyway);
        return;
    }
    // The chat's history was never touched: nothing to roll back.
    if (m_current.lock() == q)
        m_current.reset();
    q->promise.setException(error);
    q->promise.finish();
}

void ZorAgent::answer(const QuestionPtr &q, const QString &text)
{
    // A question replaced by setHistory or a newer ask must not overwrite the history. Both
    // members are settled before the promise finishes, so a caller woken by it sees the new state.
    if (m_current.lock() == q) {
        m_history = q->conversation;
        m_current.reset();
    }
    q->promise.addResult(Answer{text, q->suggestions});
    q->promise.finish();
}

// Also runs on half-streamed text. "## Speed" followed by "- **Dock** off" becomes "Speed"
// followed by "• Dock off"; heading and list marks count only at the start of a line.
QString ZorAgent::cleanAnswer(const QString &text)
{
    static const QRegularExpression heading(QStringLiteral("(?m)^#{1,6}\\s*"));
    static const QRegularExpression listMark(QStringLiteral("(?m)^\\s*[-*]\\s+"));
    QString out = text;
    out.remove(QStringLiteral("**"));
    out.remove(QStringLiteral("__"));
    out.replace(heading, QString());
    out.replace(listMark, QStringLiteral("\u2022 "));
    return out.trimmed();
}

std::optional<QString> ZorAgent::failureText(const std::exception_ptr &error)
{
    // Rethrown to sort the error by type, so the pointer must not be null. The std::exception
    // handler stays behind the specific ones, or it would take those derived from it.
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError &) {
        return std::nullopt;
    } catch (const AIError &e) {
        return e.message();
    } catch (const JsonReadError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Something went wrong while Zor was answering.");
    }
}

QString ZorAgent::inlineSuggestions(const QString &text, QList<AgentSuggestion> &into) const
{
    if (!text.contains(QLatin1String("tweak_ids")))
        return text;
    // The first group is an object inside a code fence; the second is a bare object that names
    // "tweak_ids" and has no braces nested in it.
    static const QRegularExpression block(
        QStringLiteral("```(?:json)?\\s*(\\{[\\s\\S]*?\\})\\s*```|(\\{[^{}]*\"tweak_ids\"[^{}]*\\})"));
    // A line that announces the buttons and ends in a colon would introduce nothing once its block
    // is gone.
    static const QRegularExpression leadIn(QStringLiteral("(?im)^.*(apply buttons|show you the).*:\\s*$"));
    static const QRegularExpression blankRuns(QStringLiteral("\\n{3,}"));

    QList<QRegularExpressionMatch> matches;
    for (auto it = block.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    QString out = text;
    // Worked from the last match to the first, because each removal shifts the text behind it and
    // would spoil the offsets of later matches.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const QString json = m->capturedStart(1) >= 0 ? m->captured(1) : m->captured(2);
        // A fenced object without the key is ordinary content and stays in the answer.
        if (!json.contains(QLatin1String("tweak_ids")))
            continue;
        m_tools.run(QStringLiteral("suggest_tweaks"), json, into);
        out.remove(m->capturedStart(0), m->capturedLength(0));
    }
    out.replace(leadIn, QString());
    out.replace(blankRuns, QStringLiteral("\n\n"));
    return out;
}
