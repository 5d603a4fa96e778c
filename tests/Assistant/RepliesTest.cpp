/*
 * Checks how answers from a chat service become a ChatReply or an error text. A whole JSON body
 * goes straight to AIReplies::parse, while an event stream first goes through
 * AIReplies::readStream, which returns a body of the same shape for parse to read. Failures take a
 * third path, where AIReplies::explain turns an endpoint, a status and a body into a sentence for
 * the user. Streams are fed from a QBuffer, so no network is involved. Most tests are tables of
 * cases run in a loop, with SCOPED_TRACE telling which row failed.
 */
#include "Assistant/AIReplies.h"
#include "Assistant/AISession.h"
#include "Assistant/JsonReadError.h"
#include "Assistant/StreamError.h"
#include "System/AIError.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A tool call reduced to what the tables compare. The id is left out because replies without one
// get a generated id, which no table could predict; ids have tests of their own.
struct Call
{
    QString name;
    QString arguments;
};

// Keeps the order of the reply's calls, so comparing the result also checks their order.
QList<Call> calls(const ChatReply &reply)
{
    QList<Call> list;
    for (const ToolCall &c : reply.toolCalls)
        list.append({c.name, c.arguments});
    return list;
}

// QList's comparison and EXPECT_EQ find this by argument-dependent lookup, so it has to stay in
// the same namespace as Call.
bool operator==(const Call &a, const Call &b)
{
    return a.name == b.name && a.arguments == b.arguments;
}

// GoogleTest looks this up by its name and signature to print a Call when an expectation fails.
// Without it the failure would show raw bytes instead of, say, open_page({"page":"boost"}).
void PrintTo(const Call &c, std::ostream *os)
{
    *os << c.name.toStdString() << "(" << c.arguments.toStdString() << ")";
}

// A stream read whole; one without an end marker gets one.
ChatReply streamed(const QByteArray &stream, QStringList *reported = nullptr)
{
    // The data is set before opening because QBuffer ignores setData while it is open.
    QBuffer bytes;
    // The line break in front of the added marker closes a last line that has none, which would
    // otherwise swallow the marker. The search covers the whole stream, so a case that has
    // "[DONE]" anywhere, even inside its text, is passed on unchanged and must end itself.
    bytes.setData(stream.contains("[DONE]") ? stream : stream + "\ndata: [DONE]\n\n");
    bytes.open(QIODevice::ReadOnly);
    // The reader hands over the text gathered so far, not just the new piece, so each entry in the
    // list is a longer version of the one before.
    const QString body = AIReplies::readStream(bytes, [&](const QString &text) {
        if (reported)
            reported->append(text);
    });
    return AIReplies::parse(body);
}

// An endpoint with a key of the user's own. The default key also appears inside one of the error
// bodies of WordsEveryFailure, where it must come out as ***; change both together.
Endpoint keyed(const QString &key = QStringLiteral("gsk-secret-key"))
{
    return {"Groq", "http://127.0.0.1/chat", key, std::nullopt};
}

// An endpoint without a key. Failures here are worded differently from those of keyed(), as the
// user has no key to check and may be advised to add one.
Endpoint shared()
{
    return {"Zorvek's shared AI", "http://127.0.0.1/chat", std::nullopt, std::nullopt};
}

} // namespace

// Covers whole bodies that can be read, including odd ones: an unusable call is dropped by itself
// and does not spoil the text or the other calls.
TEST(AIRepliesParse, ReadsTextAndToolCalls)
{
    struct Case
    {
        const char *name;
        const char *body;
        // No value means the reply had no text, as with null, missing or numeric content. An empty
        // string is a value and must not be confused with that.
        std::optional<QString> text;
        QList<Call> calls;
    };
    // Arguments always end up as text here: an object or list is written as compact JSON, and
    // missing or null arguments become {}. An empty string stays empty, unlike in a stream, where
    // RebuildsTheReply expects {} for it.
    const Case cases[] = {
        {"null content and two calls",
         R"({"choices":[{"message":{"content":null,"tool_calls":[
             {"id":"a","function":{"name":"get_mac_info","arguments":"{\"part\":\"cpu\"}"}},
             {"id":"b","function":{"name":"list_applied","arguments":""}}]}}]})",
         std::nullopt,
         {{"get_mac_info", R"({"part":"cpu"})"}, {"list_applied", ""}}},
        {"empty text stays text", R"({"choices":[{"message":{"content":""}}]})", QString(""), {}},
        {"content that is not text", R"({"choices":[{"message":{"content":42}}]})", std::nullopt, {}},
        {"arguments as an object, a list, missing or null",
         R"({"choices":[{"message":{"content":"ok","tool_calls":[
             {"id":"a","function":{"name":"one","arguments":{"q":"fps"}}},
             {"id":"b","function":{"name":"two","arguments":[1,2]}},
             {"id":"c","function":{"name":"three"}},
             {"id":"d","function":{"name":"four","arguments":null}}]}}]})",
         QString("ok"),
         {{"one", R"({"q":"fps"})"}, {"two", "[1,2]"}, {"three", "{}"}, {"four", "{}"}}},
        {"calls without a function or a text name are dropped",
         R"({"choices":[{"message":{"tool_calls":[
             {"id":"a"},
             {"id":"b","function":{"name":7}},
             {"id":"c","function":"search"},
             {"id":"d","function":{"name":"kept"}}]}}]})",
         std::nullopt,
         {{"kept", "{}"}}},
        {"tool_calls that is not a list of objects", R"({"choices":[{"message":{"content":"x","tool_calls":[1]}}]})",
         QString("x"), {}},
        {"other members ignored", R"({"id":"r1","choices":[{"index":0,"message":{"role":"assistant","content":"hi"},
             "finish_reason":"stop"}],"usage":{"total_tokens":9}})",
         QString("hi"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChatReply reply = AIReplies::parse(QString::fromUtf8(c.body));
        EXPECT_EQ(reply.text, c.text);
        EXPECT_EQ(calls(reply), c.calls);
    }
}

// The reply also carries itself as an assistant message in a regular form: null content becomes an
// empty string, each call gets its type, and arguments given as an object are turned into a string
// of JSON.
TEST(AIRepliesParse, BuildsTheAssistantMessage)
{
    const ChatReply reply = AIReplies::parse(
        R"({"choices":[{"message":{"content":null,"tool_calls":[{"id":"call_1","function":{"name":"open_page","arguments":{"page":"boost"}}}]}}]})");
    const QJsonObject expected = QJsonDocument::fromJson(R"({"role":"assistant","content":"","tool_calls":[
        {"id":"call_1","type":"function","function":{"name":"open_page","arguments":"{\"page\":\"boost\"}"}}]})")
                                     .object();
    // QJsonObject compares members by key, so the order in which they are written does not matter.
    EXPECT_EQ(reply.message, expected);
    // Without calls the member is absent altogether; an empty list would fail here.
    EXPECT_FALSE(AIReplies::parse(R"({"choices":[{"message":{"content":"hi"}}]})").message.contains("tool_calls"));
}

// A call must have an id even when the service sends none, and two such calls in one reply must
// not share it.
TEST(AIRepliesParse, CallsWithoutIdGetDistinctShortIds)
{
    const ChatReply reply = AIReplies::parse(
        R"({"choices":[{"message":{"tool_calls":[{"function":{"name":"a"}},{"function":{"name":"b"}}]}}]})");
    // ASSERT rather than EXPECT, because the lines below index the list and must not run when it
    // is shorter.
    ASSERT_EQ(reply.toolCalls.size(), 2);
    EXPECT_EQ(reply.toolCalls[0].id.size(), 12);
    EXPECT_EQ(reply.toolCalls[1].id.size(), 12);
    EXPECT_NE(reply.toolCalls[0].id, reply.toolCalls[1].id);
}

// Separates two kinds of failure: valid JSON of the wrong shape gives an AIError with a message
// for the user, while text that is not complete JSON gives a JsonReadError. An empty body belongs
// to the second kind, an empty object to the first.
TEST(AIRepliesParse, RejectsWhatItCannotRead)
{
    // Each body breaks the path choices, first entry, message at a different step. A streaming
    // chunk with "delta" in place of "message" is refused too, so parse cannot be given raw
    // chunks.
    const char *wrongShape[] = {
        "{}", R"({"choices":[]})", R"({"choices":[1]})", R"({"choices":[{"message":"hi"}]})",
        R"({"choices":[{"delta":{"content":"hi"}}]})", R"([{"message":{}}])", R"({"choices":{"message":{}}})",
    };
    for (const char *body : wrongShape) {
        SCOPED_TRACE(body);
        try {
            AIReplies::parse(body);
            // Reached only when parse returns normally; without this line a body that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const AIError &e) {
            EXPECT_EQ(e.message(), "The AI sent an answer Zor couldn't read.");
        }
    }
    const char *notJson[] = {"", "<html>Bad gateway</html>", R"({"choices":[{"message":{"content":"cut)"};
    for (const char *body : notJson) {
        SCOPED_TRACE(body);
        EXPECT_THROW(AIReplies::parse(body), JsonReadError);
    }
}

// Feeds streams through readStream and parse together, so what is checked is the final reply and
// not the body passed between them.
TEST(AIRepliesStream, RebuildsTheReply)
{
    struct Case
    {
        const char *name;
        QByteArray stream;
        // Not optional, unlike in the table for whole bodies: a stream that brought only tool
        // calls must give an empty text, and a reply without a text value would compare unequal.
        QString text;
        QList<Call> calls;
    };
    // Many rows have a single line break between data lines, so each line has to be taken by
    // itself without waiting for a blank one. For calls, an index decides where a fragment
    // belongs. Without one, a new id or a name opens another call, and a fragment with neither is
    // added to the last: {"fact": followed by "plays Dota"} gives {"fact":"plays Dota"}. Chunks
    // that cannot be used are skipped and reading goes on, so in the broken row only "b" is left.
    const Case cases[] = {
        {"data lines with and without a space, CRLF, comments and event names",
         ": keep-alive\r\nevent: message\r\ndata: {\"choices\":[{\"delta\":{\"content\":\"Your \"}}]}\r\n\r\n"
         "data:{\"choices\":[{\"delta\":{\"content\":\"Mac\"}}]}\r\n\r\n"
         "id: 3\ndata:\t{\"choices\":[{\"delta\":{\"content\":\" is cool.\"}}]}  \n\ndata: [DONE]\n\n",
         "Your Mac is cool.", {}},
        {"[DONE] without a space ends the stream",
         "data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n\ndata:[DONE]\n\n"
         "data: {\"choices\":[{\"delta\":{\"content\":\"b\"}}]}\n\n",
         "a", {}},
        {"broken and odd chunks are skipped",
         "data: {\"choices\":[{\"delta\":{\"content\":\"a\"\n\n"
         "data: [1,2]\n\ndata: {\"choices\":[]}\n\ndata: {\"choices\":[{\"delta\":\"x\"}]}\n\n"
         "data: {\"choices\":[{\"delta\":{\"content\":7}}]}\n\ndata: {}\n\n"
         "data: {\"choices\":[{\"delta\":{\"content\":\"b\"}}]}\n\n",
         "b", {}},
        {"[DONE] on a last line without a line break",
         "data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n\n"
         "data: {\"choices\":[{\"delta\":{\"content\":\"b\"}}]}\n\ndata: [DONE]",
         "ab", {}},
        {"indexes out of order come out in index order",
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":1,\"id\":\"c2\",\"function\":{\"name\":\"second\",\"arguments\":\"{}\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"id\":\"c1\",\"function\":{\"name\":\"first\",\"arguments\":\"{}\"}}]}}]}\n",
         "", {{"first", "{}"}, {"second", "{}"}}},
        {"argument fragments are joined in arrival order",
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"id\":\"c1\",\"function\":{\"name\":\"search_tweaks\",\"arguments\":\"{\\\"q\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"arguments\":\"uery\\\":\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"arguments\":\"\\\"dock\\\"}\"}}]}}]}\n",
         "", {{"search_tweaks", R"({"query":"dock"})"}}},
        {"fragments without an index continue the call opened last",
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"id\":\"c1\",\"function\":{\"name\":\"remember\",\"arguments\":\"{\\\"fact\\\":\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"function\":{\"arguments\":\"\\\"plays Dota\\\"}\"}}]}}]}\n",
         "", {{"remember", R"({"fact":"plays Dota"})"}}},
        {"a fragment without an index continues an indexed call",
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":1,\"id\":\"c1\",\"function\":{\"name\":\"open_page\",\"arguments\":\"{\\\"page\\\"\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"function\":{\"arguments\":\":\\\"boost\\\"}\"}}]}}]}\n",
         "", {{"open_page", R"({"page":"boost"})"}}},
        {"whole calls without an index stay apart",
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"id\":\"c1\",\"function\":{\"name\":\"a\",\"arguments\":\"{}\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"id\":\"c2\",\"function\":{\"name\":\"b\",\"arguments\":\"{}\"}}]}}]}\n"
         "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"function\":{\"name\":\"c\"}}]}}]}\n",
         "", {{"a", "{}"}, {"b", "{}"}, {"c", "{}"}}},
        {"calls that never get a name are dropped, empty arguments become {}",
         "data: {\"choices\":[{\"delta\":{\"content\":\"Looking.\",\"tool_calls\":[{\"index\":0,\"id\":\"c1\",\"function\":{\"arguments\":\"{}\"}},"
         "{\"index\":1,\"id\":\"c2\",\"function\":{\"name\":\"get_live\",\"arguments\":\"\"}}]}}]}\n",
         "Looking.", {{"get_live", "{}"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChatReply reply = streamed(c.stream);
        EXPECT_EQ(reply.text, c.text);
        EXPECT_EQ(calls(reply), c.calls);
    }
}

// Four chunks give two reports: the one with empty content and the one with only a list of calls
// add no text and must not trigger the callback.
TEST(AIRepliesStream, ReportsTheWholeTextSoFar)
{
    QStringList reported;
    streamed("data: {\"choices\":[{\"delta\":{\"content\":\"Hel\"}}]}\n"
             "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n"
             "data: {\"choices\":[{\"delta\":{\"tool_calls\":[]}}]}\n"
             "data: {\"choices\":[{\"delta\":{\"content\":\"lo\"}}]}\n",
             &reported);
    EXPECT_EQ(reported, (QStringList{"Hel", "Hello"}));
}

// What the reader made of a stream: the rebuilt text, or the error it ended with.
QString readOut(const QByteArray &stream, qint64 limit = AIReplies::kStreamLimit)
{
    // Unlike streamed(), this adds no end marker, so a stream that breaks off is seen as such.
    // Failures become text in brackets, which lets one table hold both good and bad endings; any
    // other exception escapes and fails the test.
    QBuffer bytes;
    bytes.setData(stream);
    bytes.open(QIODevice::ReadOnly);
    try {
        // No callback is given, so the reader has to work without one. The fallback text keeps a
        // reply without text apart from an empty one.
        return AIReplies::parse(AIReplies::readStream(bytes, {}, limit)).text.value_or("(no text)");
    } catch (const TransportError &) {
        return QStringLiteral("(cut off)");
    } catch (const OversizedAnswer &e) {
        return QStringLiteral("(over %1 bytes)").arg(e.limit());
    }
}

// A stream that ends before "[DONE]" or a finish reason was cut off: what came is
// not the whole answer.
TEST(AIRepliesStream, OnlyAFinishedStreamIsAnAnswer)
{
    // The text here is a complete piece, yet it must be thrown away when no ending follows: half
    // an answer could read as a whole one.
    const QByteArray warm = "data: {\"choices\":[{\"delta\":{\"content\":\"Your GPU is warm;\"}}]}\n\n";
    const QByteArray finish = "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n";
    struct Case
    {
        const char *name;
        QByteArray stream;
        QString result;
    };
    // Any finish reason with a value ends the answer, "length" as well as "stop". That row also
    // lacks a final line break, so the last line must still be read when the data runs out.
    const Case cases[] = {
        {"closed after a piece", warm, "(cut off)"},
        {"closed inside a line", warm + "data: {\"choices\":[{\"delta\":{\"content\":\" it is", "(cut off)"},
        {"a null finish reason is none", warm + "data: {\"choices\":[{\"delta\":{},\"finish_reason\":null}]}\n\n",
         "(cut off)"},
        {"closed after the end marker", warm + "data: [DONE]\n\n", "Your GPU is warm;"},
        {"closed after a finish reason", warm + finish, "Your GPU is warm;"},
        {"a finish reason with the last piece",
         "data: {\"choices\":[{\"delta\":{\"content\":\"Done.\"},\"finish_reason\":\"length\"}]}", "Done."},
        {"nothing at all", "", "(cut off)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readOut(c.stream), c.result);
    }
}

// The limit counts the raw bytes of the stream, not the text in it. One piece is 56 bytes for 10
// characters, so 100 of them and the marker's line make 5600 + 13 = 5613 bytes.
TEST(AIRepliesStream, ReadsNoMoreThanItsLimit)
{
    const QByteArray piece = "data: {\"choices\":[{\"delta\":{\"content\":\"0123456789\"}}]}\n\n";
    QByteArray stream;
    for (int i = 0; i < 100; ++i)
        stream += piece;
    // Read up to the end marker's line.
    const qint64 whole = stream.size() + qstrlen("data: [DONE]\n");
    // The blank line after the marker lies beyond the limit and does no harm, because reading ends
    // with the marker's line. The 1000 characters are 100 pieces of 10; one byte less and the
    // whole answer is refused, not shortened.
    EXPECT_EQ(readOut(stream + "data: [DONE]\n\n", whole).size(), 1000) << "just within";
    EXPECT_EQ(readOut(stream + "data: [DONE]\n\n", whole - 1), QStringLiteral("(over %1 bytes)").arg(whole - 1));
    // One line that never ends is not held either.
    EXPECT_EQ(readOut("data: " + QByteArray(5000, 'x'), 4096), "(over 4096 bytes)");
    // 8 << 20 is 8,388,608 bytes. The value is pinned here so that changing it takes a deliberate
    // edit in both places.
    EXPECT_EQ(AIReplies::kStreamLimit, 8 << 20);
}

// A long text is handed over less and less often, so that reporting it costs a
// few times its length rather than its square; the whole text always comes last.
TEST(AIRepliesStream, ALongTextIsReportedLessOften)
{
    // 5000 pieces of 10 characters make a text of 50,000, long enough to pass well beyond the
    // length up to which every piece is reported.
    const QString word = "0123456789";
    const int pieces = 5000;
    QByteArray stream;
    for (int i = 0; i < pieces; ++i)
        stream += "data: {\"choices\":[{\"delta\":{\"content\":\"" + word.toUtf8() + "\"}}]}\n";
    QStringList reported;
    const ChatReply reply = streamed(stream, &reported);
    ASSERT_EQ(reply.text->size(), pieces * word.size());
    // The end of the text seldom falls on a reporting step, so the reader has to make a last
    // report of its own; without it the user would be left with a text that stops short.
    EXPECT_EQ(reported.last(), *reply.text);
    // The number of pieces that fit into the short phase, in which each new piece is reported.
    const qsizetype everyPiece = AIReplies::kReportEveryPiece / word.size();
    // Guards the indexing in the loop below and shows that reports went on after the short phase.
    ASSERT_GT(reported.size(), everyPiece);
    for (qsizetype i = 0; i < everyPiece; ++i)
        ASSERT_EQ(reported[i].size(), (i + 1) * word.size()) << "each piece while the text is short";
    // From 16 K to 50 K characters in steps of a sixteenth: about twenty more.
    EXPECT_LT(reported.size() - everyPiece, 25);
    // Adds up the length of the reports as a measure of the work. Reporting all 5000 pieces would
    // come to about 125 million characters.
    qint64 copied = 0;
    for (qsizetype i = 1; i < reported.size(); ++i) {
        // Text already reported is never changed or taken back; a report may only add to the end
        // of the previous one.
        EXPECT_TRUE(reported[i].startsWith(reported[i - 1]));
        copied += reported[i].size();
    }
    // The second term covers the short phase, where no report is longer than kReportEveryPiece.
    // The first allows the later reports 20 times the full text, here a million characters.
    EXPECT_LT(copied, 20 * reply.text->size() + qint64(everyPiece) * AIReplies::kReportEveryPiece);
}

// With the same index, the first id and name stay: "later" and "z" are ignored and no second call
// is opened. This differs from chunks without an index, where a new id does open one.
TEST(AIRepliesStream, KeepsIdsAndGivesMissingOnes)
{
    const ChatReply reply = streamed(
        "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"id\":\"call_9\",\"function\":{\"name\":\"a\"}}]}}]}\n"
        "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"id\":\"later\",\"function\":{\"name\":\"z\"}}]}}]}\n"
        "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":1,\"function\":{\"name\":\"b\"}}]}}]}\n");
    ASSERT_EQ(reply.toolCalls.size(), 2);
    EXPECT_EQ(reply.toolCalls[0].id, "call_9");
    EXPECT_EQ(reply.toolCalls[0].name, "a");
    EXPECT_EQ(reply.toolCalls[1].id.size(), 12);
}

// Fixes the exact sentence for each status, since this text is shown to the user. The result
// depends on the endpoint, the status and the words of the error body.
TEST(AIRepliesExplain, WordsEveryFailure)
{
    const QString sharedBusy = "Zorvek's shared AI is busy this minute. Try again in a few seconds, or add your own free "
                               "key in Ask Zor settings (the gear button).";
    const QString sharedLimit = "Ask Zor has reached its limit for now. Add your own free key in Ask Zor settings (the "
                                "gear button) for your own limits.";
    const QString sharedRefused = "Zorvek's shared AI refused the request. Try again later, or add your own free key in "
                                  "Ask Zor settings (the gear button).";
    struct Case
    {
        // Picks keyed() or shared() as the endpoint.
        bool keyed;
        int status;
        const char *body;
        QString expected;
    };
    // For 429 the body's words decide: "per minute" means busy, while a daily quota means the
    // limit is reached. The shared service's own message is passed on as it stands for 400, 413
    // and 429, except when it speaks of a limit per minute; for 404 it is wrapped with the status.
    // The error may be a string or an object with a message, and if neither can be read only the
    // status is given. For 500 and above the body is not quoted.
    const Case cases[] = {
        {true, 429, R"({"error":{"message":"Rate limit reached for model x in organization y"}})",
         "Groq is busy this minute. Try again in a few seconds."},
        {true, 429, R"({"error":{"message":"Limit 30 requests per minute"}})",
         "Groq is busy this minute. Try again in a few seconds."},
        {true, 429, R"({"error":{"message":"Daily quota exceeded"}})", "Groq has reached its free limit for now."},
        {true, 429, R"({"error":{"message":"rate limit reached for model"}})", "Groq has reached its free limit for now."},
        {false, 429, R"({"error":"Too many requests per minute"})", sharedBusy},
        {false, 429, "", sharedLimit},
        {false, 429, R"({"error":"Daily limit reached. Come back tomorrow."})", "Daily limit reached. Come back tomorrow."},
        {false, 413, R"({"error":"That conversation is too long."})", "That conversation is too long."},
        {false, 400, R"({"error":{"message":"Bad request body."}})", "Bad request body."},
        {false, 404, R"({"error":"That conversation is too long."})",
         "Zorvek's shared AI could not answer (404: That conversation is too long.)."},
        {false, 400, "not json", "Zorvek's shared AI could not answer (400)."},
        {false, 400, R"({"error":{"code":5}})", "Zorvek's shared AI could not answer (400)."},
        {true, 401, "", "Groq refused the API key. Check it in Ask Zor settings (the gear button)."},
        {true, 403, R"({"error":"forbidden"})", "Groq refused the API key. Check it in Ask Zor settings (the gear button)."},
        // The shared service takes no key of the user's.
        {false, 401, "", sharedRefused},
        {false, 403, R"({"error":"x"})", sharedRefused},
        {true, 400, R"({"error":{"message":"Invalid key gsk-secret-key for this model"}})",
         "Groq could not answer (400: Invalid key *** for this model)."},
        {true, 413, R"({"error":{"message":"Request too large"}})", "Groq could not answer (413: Request too large)."},
        {true, 0, "", "Groq could not answer (0)."},
        {true, 302, "", "Groq could not answer (302)."},
        {true, 500, R"({"error":"boom"})", "Groq is having trouble right now. Try again in a minute."},
        {false, 502, "", "Zorvek's shared AI is having trouble right now. Try again in a minute."},
    };
    for (const Case &c : cases) {
        // The rows have no names, so the trace is put together from their inputs.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.keyed ? "keyed" : "shared").arg(c.status).arg(c.body).toStdString());
        EXPECT_EQ(AIReplies::explain(c.keyed ? keyed() : shared(), c.status, QString::fromUtf8(c.body)), c.expected);
    }
}

// An error may arrive inside a stream that began well. It must stop the reading and surface as a
// StreamError with a status and body like those of a failed request, even though text has already
// been reported.
TEST(AIRepliesStream, AnErrorEventEndsTheStreamAsTheStatusItNames)
{
    struct Case
    {
        const char *event;
        int status;
    };
    // The status comes from "code", as a number or as digits in a string, or from "status".
    // Without a usable one, as with 42 or a plain string, it becomes 500.
    const Case cases[] = {
        {R"(data: {"error":{"message":"Invalid API Key","code":401}})", 401},
        {R"(data: {"error":{"message":"slow down","code":"429"}})", 429},
        {R"(data: {"error":{"message":"overloaded","status":503}})", 503},
        {R"(data: {"error":{"message":"odd","code":42}})", 500},
        {R"(data: {"error":"upstream failed"})", 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        QBuffer bytes;
        // A piece before the error and one after it show where reading stops.
        bytes.setData(QByteArray("data: {\"choices\":[{\"delta\":{\"content\":\"Hi\"}}]}\n\n") + c.event
                      + "\n\ndata: {\"choices\":[{\"delta\":{\"content\":\" there\"}}]}\n\ndata: [DONE]\n\n");
        bytes.open(QIODevice::ReadOnly);
        QStringList reported;
        try {
            AIReplies::readStream(bytes, [&](const QString &t) { reported.append(t); });
            ADD_FAILURE() << "no error";
        } catch (const StreamError &e) {
            EXPECT_EQ(e.status(), c.status);
            // mid(6) skips the six characters of "data: " to get at the JSON. Only the error
            // member is compared, so the body may be written differently as long as it carries the
            // same error.
            const QJsonValue error = QJsonDocument::fromJson(QByteArray(c.event).mid(6)).object().value("error");
            EXPECT_EQ(QJsonDocument::fromJson(e.body().toUtf8()).object().value("error"), error);
        }
        // Reading stopped at the error.
        EXPECT_EQ(reported, QStringList{"Hi"});
    }
    // A null error is no error.
    EXPECT_EQ(streamed(R"(data: {"error":null,"choices":[{"delta":{"content":"ok"}}]})").text, QStringLiteral("ok"));
}
