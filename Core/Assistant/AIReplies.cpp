/*
 * Turns what a chat-completions service sends back into a ChatReply, or into a sentence about why
 * it failed. A streamed answer goes through readStream, which feeds its lines to a StreamState and
 * returns a body built to the same shape as an answer sent whole, so parse serves both.
 * StreamState gathers the text and the fragments of tool calls, and shows the growing text to the
 * caller on the way. explain stands apart: it needs only the endpoint, the status and the body of
 * an answer that failed.
 */
#include "Assistant/AIReplies.h"

#include "Assistant/AISession.h"
#include "Assistant/JsonReadError.h"
#include "Assistant/StreamError.h"
#include "System/AIError.h"
#include "System/StoredForm.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QString kUnreadable = QStringLiteral("The AI sent an answer Zor couldn't read.");

// Twelve characters of a fresh UUID, such as "1F0C8A2B-4D3".
QString newCallId()
{
    return StoredForm::uuidText(QUuid::createUuid()).left(12);
}

// The assistant's turn in the form the service uses, for the message kept in a ChatReply and for
// the body a stream is turned into. Without calls "tool_calls" is left out altogether rather than
// sent as an empty list.
QJsonObject assistantMessage(const QString &content, const QList<ToolCall> &calls)
{
    QJsonObject message{{"role", "assistant"}, {"content", content}};
    if (!calls.isEmpty()) {
        QJsonArray list;
        for (const ToolCall &c : calls)
            list.append(QJsonObject{{"id", c.id},
                                    {"type", "function"},
                                    {"function", QJsonObject{{"name", c.name}, {"arguments", c.arguments}}}});
        message.insert("tool_calls", list);
    }
    return message;
}

// An empty list passes, so callers that need an element must check for one themselves, as parse
// does for "choices".
bool allObjects(const QJsonArray &list)
{
    return std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); });
}

// Reads one call of a whole reply; without a function name there is nothing to run, so the result
// is empty and the caller skips that call alone.
std::optional<ToolCall> toolCall(const QJsonObject &element)
{
    const QJsonValue function = element.value("function");
    if (!function.isObject() || !function.toObject().value("name").isString())
        return std::nullopt;
    const QJsonObject f = function.toObject();
    ToolCall call;
    call.name = f.value("name").toString();
    // Arguments are kept as JSON text whichever way they came: a string is taken as it is, an
    // object or array is written out compactly, and a missing, null or other value becomes "{}", a
    // call without arguments.
    const QJsonValue args = f.value("arguments");
    if (args.isString())
        call.arguments = args.toString();
    else if (args.isObject())
        call.arguments = QString::fromUtf8(QJsonDocument(args.toObject()).toJson(QJsonDocument::Compact));
    else if (args.isArray())
        call.arguments = QString::fromUtf8(QJsonDocument(args.toArray()).toJson(QJsonDocument::Compact));
    else
        call.arguments = QStringLiteral("{}");
    call.id = element.value("id").isString() ? element.value("id").toString() : newCallId();
    return call;
}

// Accepts whole numbers only, since JSON numbers are read here as doubles: 3 and 3.0 give 3, while
// 1.5 and "3" give nothing. The bound of 1e15 stays below the range where doubles skip whole
// numbers, so the conversion is exact.
std::optional<qint64> integer(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || std::abs(d) > 1e15)
        return std::nullopt;
    return qint64(d);
}

// The state of one streamed reply: its text and the tool calls being assembled.
class StreamState
{
public:
    // Keeps a reference to the callback, not a copy, so the callback must outlive this object.
    explicit StreamState(const AIReplies::OnText &onText)
        : m_onText(onText)
    {
    }

    // One line of the stream, with or without its line break. False once the
    // stream's end marker was read.
    bool line(QByteArray raw)
    {
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        // Blank lines and the other fields of an event stream carry no part of the answer and are
        // passed over.
        if (!raw.startsWith("data:"))
            return true;
        QByteArray payload = raw.mid(5);
        while (!payload.isEmpty() && (payload.front() == ' ' || payload.front() == '\t'))
            payload.remove(0, 1);
        while (!payload.isEmpty() && (payload.back() == ' ' || payload.back() == '\t'))
            payload.chop(1);
        if (payload == "[DONE]")
            return false;
        // A payload that is not JSON gives an empty document. It then has neither "error" nor
        // "choices", so the line is skipped and the stream goes on.
        const QJsonDocument doc = QJsonDocument::fromJson(payload);
        // A failure the service reports inside the stream ends it.
        if (const QJsonValue error = doc.object().value("error"); !error.isUndefined() && !error.isNull()) {
            m_error = error;
            return false;
        }
        const QJsonArray choices = doc.object().value("choices").toArray();
        if (choices.isEmpty())
            return true;
        // The service says the answer is whole: it may close without "[DONE]".
        if (const QJsonValue finish = choices.first().toObject().value("finish_reason");
            finish.isString() && !finish.toString().isEmpty())
            m_finished = true;
        // The finish reason is read before this check because the closing piece may come without a
        // delta. Only the first choice is followed.
        if (!choices.first().toObject().value("delta").isObject())
            return true;
        const QJsonObject delta = choices.first().toObject().value("delta").toObject();

        const QJsonValue content = delta.value("content");
        if (content.isString() && !content.toString().isEmpty()) {
            m_text += content.toString();
            report(false);
        }
        const QJsonValue pieces = delta.value("tool_calls");
        if (pieces.isArray())
            for (const QJsonValue &piece : pieces.toArray())
                if (piece.isObject())
                    add(piece.toObject());
        return true;
    }

    const std::optional<QJsonValue> &error() const { return m_error; }
    bool finished() const { return m_finished; }

    // Hands the text so far to onText: with every piece while it is short, then
    // each time it grew by a sixteenth, and at the end whatever was not shown yet.
    void report(bool atEnd)
    {
        const qsizetype size = m_text.size();
        if (!m_onText || size == m_reported)
            return;
        // Past the threshold each report hands over the whole text again, so the steps grow with
        // it: after a report at 32000 characters the next waits for 34000, as 32000 / 16 is 2000.
        if (!atEnd && size > AIReplies::kReportEveryPiece && size - m_reported < m_reported / 16)
            return;
        m_reported = size;
        m_onText(m_text);
    }

    // Builds the body that parse reads. The map is ordered, so calls come out by index even if
    // their pieces arrived mixed. An entry that never got a name is dropped, one without an id
    // gets a fresh one, and empty arguments become "{}".
    QString body() const
    {
        QList<ToolCall> calls;
        for (const auto &[index, entry] : m_calls) {
            if (!entry.name)
                continue;
            calls.append({entry.id.value_or(newCallId()), *entry.name,
                          entry.args.isEmpty() ? QStringLiteral("{}") : entry.args});
        }
        const QJsonObject body{{"choices", QJsonArray{QJsonObject{{"message", assistantMessage(m_text, calls)}}}}};
        return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

private:
    // One call being assembled. An empty id or name means that none has come yet, which indexFor
    // relies on to tell a new call from a continued one.
    struct Entry
    {
        std::optional<QString> id;
        std::optional<QString> name;
        QString args;
    };

    // A piece without an index belongs to the call opened last, unless it plainly
    // opens a call of its own (another id, or a name where the last has one).
    qint64 indexFor(const QJsonObject &piece) const
    {
        if (const auto index = integer(piece.value("index")))
            return *index;
        if (m_calls.empty())
            return 0;
        // Safe to look up: add sets m_lastOpened whenever it creates an entry, and entries are
        // never removed.
        const Entry &last = m_calls.at(m_lastOpened);
        const QJsonValue id = piece.value("id");
        const bool opens = id.isString()
                               ? (last.id && *last.id != id.toString())
                               : (piece.value("function").toObject().value("name").isString() && last.name);
        // A new call goes after the highest index in use, so it cannot run into an existing one.
        // With no indexes given, a piece with id "a" opens call 0, one with id "b" opens call 1,
        // and a piece with arguments alone then joins call 1.
        return opens ? m_calls.rbegin()->first + 1 : m_lastOpened;
    }

    // Merges one fragment into its call. The first id and the first name stay, while arguments are
    // appended in order of arrival: {"a": followed by 1} gives {"a":1}.
    void add(const QJsonObject &piece)
    {
        const qint64 index = indexFor(piece);
        auto [it, opened] = m_calls.try_emplace(index);
        if (opened)
            m_lastOpened = index;
        Entry &entry = it->second;
        if (!entry.id && piece.value("id").isString())
            entry.id = piece.value("id").toString();
        const QJsonValue function = piece.value("function");
        if (function.isObject()) {
            const QJsonObject f = function.toObject();
            if (!entry.name && f.value("name").isString())
                entry.name = f.value("name").toString();
            if (f.value("arguments").isString())
                entry.args += f.value("arguments").toString();
        }
    }

    const AIReplies::OnText &m_onText;
    QString m_text;
    std::optional<QJsonValue> m_error;
    bool m_finished = false;
    // Length of the text at the last report, which lets report skip a text already shown in full.
    qsizetype m_reported = 0;
    std::map<qint64, Entry> m_calls;
    qint64 m_lastOpened = 0;
};

} // namespace

// Works through the first choice only. Bad JSON and a wrong shape throw different errors, so a
// caller can tell them apart.
ChatReply AIReplies::parse(const QString &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(error.errorString(), error.offset);
    const QJsonArray choices = doc.object().value("choices").toArray();
    if (!doc.isObject() || choices.isEmpty() || !allObjects(choices)
        || !choices.first().toObject().value("message").isObject())
        throw AIError(kUnreadable);
    const QJsonObject message = choices.first().toObject().value("message").toObject();

    ChatReply reply;
    // A null or missing content leaves the text unset, while the message built below carries an
    // empty string in its place.
    if (message.value("content").isString())
        reply.text = message.value("content").toString();
    // A missing list reads as empty and gives no calls. One element that is not an object discards
    // the whole list, whereas an object without a function name is skipped by itself.
    const QJsonArray calls = message.value("tool_calls").toArray();
    if (allObjects(calls))
        for (const QJsonValue &element : calls)
            if (auto call = toolCall(element.toObject()))
                reply.toolCalls.append(*call);
    reply.message = assistantMessage(reply.text.value_or(QString()), reply.toolCalls);
    return reply;
}

QString AIReplies::readStream(QIODevice &bytes, const OnText &onText, qint64 limit)
{
    StreamState state(onText);
    bool ended = false;
    qint64 taken = 0;
    // Takes the complete lines that have arrived and leaves a partial one in the device for the
    // next round. Line breaks count towards the limit.
    const auto drain = [&] {
        while (!ended && bytes.canReadLine()) {
            const QByteArray line = bytes.readLine();
            taken += line.size();
            if (taken > limit)
                throw OversizedAnswer(0, limit);
            ended = !state.line(line);
        }
        // A line that never ends is no reason to hold more than the limit.
        if (!ended && taken + bytes.bytesAvailable() > limit)
            throw OversizedAnswer(0, limit);
    };
    // Lines already buffered are read first, because readyRead announces new data only. They may
    // even hold the end marker, and then no waiting is needed.
    drain();
    auto *reply = qobject_cast<QNetworkReply *>(&bytes);
    if (reply && !ended && !reply->isFinished()) {
        QEventLoop loop;
        // An exception must not travel through Qt's event loop, so the slot stores it and it is
        // thrown again once the loop has returned.
        std::exception_ptr failure;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            try {
                drain();
            } catch (...) {
                failure = std::current_exception();
            }
            if (ended || failure)
                loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (failure)
            std::rethrow_exception(failure);
        // Picks up lines that were left when the reply finished.
        drain();
    }
    // Without the end marker the device has run dry. A broken connection is reported before the
    // remainder is looked at, so half a line is not taken for the last one.
    if (!ended) {
        if (reply && TransportError::failed(*reply))
            throw TransportError(*reply);
        // The last line may come without a line break.
        if (const QByteArray rest = bytes.readAll(); !rest.isEmpty())
            ended = !state.line(rest);
    }
    // Comes before the completeness check, so that the service's own reason is the one reported.
    if (state.error())
        throw StreamError(*state.error());
    // Closed before its end marker or a finish reason: what came is not the answer.
    if (!ended && !state.finished())
        throw TransportError(QNetworkReply::RemoteHostClosedError,
                             QStringLiteral("the stream ended before its answer was complete"));
    // Shows the tail that the growing steps held back, so the callback has seen the full text
    // before the body is returned.
    state.report(true);
    return state.body();
}

// The order of the tests matters: a short busy spell is told from a used-up limit, both of which
// come as 429, and the general sentences come last.
QString AIReplies::explain(const Endpoint &endpoint, int status, const QString &body)
{
    const QString &name = endpoint.name;
    const bool keyed = endpoint.key.has_value();

    // Stays empty when the body is not JSON or has no readable "error", and the sentences below do
    // without it.
    QString detail;
    const QJsonValue error = QJsonDocument::fromJson(body.toUtf8()).object().value("error");
    if (error.isObject())
        detail = error.toObject().value("message").toString();
    else if (error.isString())
        detail = error.toString();
    // Some services quote the key they refused; the user's key is never shown.
    if (keyed && !endpoint.key->isEmpty())
        detail.replace(*endpoint.key, QStringLiteral("***"));

    // Only the wording separates a limit per minute, which passes in seconds, from the longer one
    // handled further down.
    if (status == 429
        && (detail.contains(QLatin1String("per minute")) || detail.contains(QLatin1String("Rate limit reached for model"))))
        return keyed ? name + QStringLiteral(" is busy this minute. Try again in a few seconds.")
                     : QStringLiteral("Zorvek's shared AI is busy this minute. Try again in a few seconds, or add "
                                      "your own free key in Ask Zor settings (the gear button).");
    // Without a key of the user's, the service's own sentence is shown unchanged for these
    // statuses; with a key, the provider's name is put in front instead.
    if (!keyed && !detail.isEmpty() && (status == 429 || status == 400 || status == 413))
        return detail;
    if (status == 401 || status == 403)
        // The shared service takes no key from the user: there is none to check.
        return keyed ? name + QStringLiteral(" refused the API key. Check it in Ask Zor settings (the gear button).")
                     : name + QStringLiteral(" refused the request. Try again later, or add your own free key in "
                                             "Ask Zor settings (the gear button).");
    if (status == 429)
        return keyed ? name + QStringLiteral(" has reached its free limit for now.")
                     : QStringLiteral("Ask Zor has reached its limit for now. Add your own free key in Ask Zor "
                                      "settings (the gear button) for your own limits.");
    // Status 404 with the detail "no such model" ends in "(404: no such model)". The three values
    // are filled in by a single call, so a "%1" inside the detail is left alone.
    if (status < 500)
        return detail.isEmpty() ? QStringLiteral("%1 could not answer (%2).").arg(name).arg(status)
                                : QStringLiteral("%1 could not answer (%2: %3).").arg(name, QString::number(status), detail);
    return name + QStringLiteral(" is having trouble right now. Try again in a minute.");
}
