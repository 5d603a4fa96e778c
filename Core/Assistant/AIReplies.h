#pragma once

#include "Assistant/ChatReply.h"
#include "Assistant/Endpoint.h"

#include <QIODevice>
#include <QString>

#include <functional>

// Reading chat-completion replies: whole bodies, server-sent event streams, and
// the sentence the user sees for a failed status.
namespace AIReplies {

// Called with the whole reply text so far, on the thread reading the stream.
using OnText = std::function<void(const QString &textSoFar)>;

// The most bytes of a streamed reply, its events' framing included. A reply of
// the 1200 tokens asked for takes well under 1 MB.
inline constexpr qint64 kStreamLimit = 8 << 20;
// Up to this many characters the text so far is reported with every piece; a
// longer text only once it grew by a sixteenth, and when the stream ends, so
// that reporting costs a few times the text rather than its square.
inline constexpr qsizetype kReportEveryPiece = 16384;

// Throws JsonReadError for a body that is not JSON, AIError for one of the
// wrong shape.
ChatReply parse(const QString &body);
// Reads server-sent events until "[DONE]", or the end of the bytes after a choice
// with a finish reason, and returns a body of the non-streamed shape. Throws
// TransportError when the bytes end before that (a network reply that broke
// off, or a server that closed the stream early), OversizedAnswer beyond
// `limit` bytes, and StreamError when an event carries "error".
QString readStream(QIODevice &bytes, const OnText &onText, qint64 limit = kStreamLimit);
// The sentence the user sees for a failed status.
QString explain(const Endpoint &endpoint, int status, const QString &body);

} // namespace AIReplies
