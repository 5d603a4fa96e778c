/*
 * Sends one HTTP request at a time and waits for its answer in a local event loop, so the calling
 * code reads as if it were synchronous. get and post both lead to run, which builds the request,
 * bounds its time and size through a BoundedReply, polls for cancellation, and then either hands
 * the reply to a stream reader or collects the body. The error types at the top sort the outcomes:
 * a failed HTTP status comes back as a Response, while a broken, oversized or cancelled request
 * throws.
 */
#include "Assistant/AISession.h"

#include "Assistant/CancellationError.h"
#include "Platform/BoundedReply.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// How often a running request looks whether its caller gave up.
constexpr std::chrono::milliseconds kCancelPoll(20);

// Offers no cookies and keeps none.
class NoCookies : public QNetworkCookieJar
{
public:
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// A request body that can be read out once. Qt's HTTP client sends a request again
// on a connection closed before any answer, rewinding its body first; a chat
// request must never reach a service twice, so the rewind fails and the request
// ends with an error instead.
class SentOnce : public QIODevice
{
public:
    explicit SentOnce(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_bytes.size(); }
    // A rewind before the first byte was read repeats nothing and is allowed; after that it is
    // refused.
    bool reset() override { return !m_read && QIODevice::reset(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // Gives what is left, up to the amount asked for: of 10 bytes at position 8, a request for
        // 4 yields 2. At the end the result is 0.
        const qint64 n = std::min(max, qint64(m_bytes.size()) - pos());
        if (n <= 0)
            return n == 0 ? 0 : -1;
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        // From here on part of the body may have left, so reset refuses.
        m_read = true;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_read = false;
};

// Waits until the reply has finished or, with headOnly, until its headers are in, whichever comes
// first. A finished reply returns at once, because its signal would not come again and the loop
// would never end.
void waitFor(QNetworkReply &reply, bool headOnly)
{
    if (reply.isFinished())
        return;
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (headOnly)
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    loop.exec();
}

// Line ends of either kind become single line feeds and one final line break is dropped:
// "a\r\nb\r\n" gives "a\nb".
QString joinedLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return QString::fromUtf8(lines.join('\n'));
}

} // namespace

TransportError::TransportError(QNetworkReply::NetworkError code, const QString &text)
    : m_code(code)
    , m_what(text.toStdString())
{
}

TransportError::TransportError(const QNetworkReply &reply)
    : TransportError(reply.error(), reply.errorString())
{
}

// A 404 has an error code above the bound and a status outside 2xx, so it counts as an answer. A
// connection lost halfway through a 200 has a low code and counts as failed.
bool TransportError::failed(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt words failed statuses as errors from 200 up; those are answers. A 2xx
    // answer with an error is one whose body broke off.
    if (!status.isValid() || error < QNetworkReply::ContentAccessDenied)
        return true;
    return status.toInt() >= 200 && status.toInt() < 300;
}

OversizedAnswer::OversizedAnswer(int status, qint64 limit)
    : m_status(status)
    , m_limit(limit)
    , m_what(QStringLiteral("the answer is longer than %1 bytes").arg(limit).toStdString())
{
}

bool TransportError::offline() const
{
    return m_code == QNetworkReply::TemporaryNetworkFailureError || m_code == QNetworkReply::NetworkSessionFailedError;
}

AISession::AISession(std::chrono::milliseconds timeout, std::function<bool()> cancelled)
    : m_timeout(timeout)
    , m_cancelled(std::move(cancelled))
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    // The manager takes ownership of the jar.
    m_manager->setCookieJar(new NoCookies);
    // No authenticationRequired handler: a challenge is never answered with
    // stored credentials, the 401 reaches the caller.
}

// Defined here because the header only declares QNetworkAccessManager, and destroying the
// unique_ptr needs the complete type.
AISession::~AISession() = default;

// Without a callback the session can't be cancelled.
bool AISession::cancelled() const
{
    return m_cancelled && m_cancelled();
}

// The null body is what makes run send a GET.
AISession::Response AISession::get(const QString &url, const Headers &headers, qint64 limit)
{
    return run(url, headers, nullptr, limit, {}, 0);
}

AISession::Response AISession::post(const QString &url, const Headers &headers, const QByteArray &body, qint64 limit,
                                    const StreamReader &stream, qint64 streamLimit)
{
    return run(url, headers, &body, limit, stream, streamLimit);
}

AISession::Response AISession::run(const QString &address, const Headers &headers, const QByteArray *body,
                                   qint64 limit, const StreamReader &stream, qint64 streamLimit)
{
    // A call cancelled beforehand sends nothing at all.
    if (cancelled())
        throw CancellationError();
    // Only absolute http and https addresses with a host pass, so a local file or a half-written
    // address fails here, before any request is made.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw TransportError(QNetworkReply::ProtocolUnknownError, QStringLiteral("not a web address"));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A key never follows a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    // Declared before the reply so that it is destroyed after it: the reply reads from this device
    // for as long as it is sending.
    std::unique_ptr<SentOnce> upload;
    if (body) {
        upload = std::make_unique<SentOnce>(*body);
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    }
    std::unique_ptr<QNetworkReply> reply(body ? m_manager->post(request, upload.get()) : m_manager->get(request));
    // The time-out is the whole request's: a trickle of bytes does not extend it.
    auto *bound = new BoundedReply(reply.get(), m_timeout, stream ? std::max(limit, streamLimit) : limit);
    // With a stream reader collecting has to wait, since the reader must find the bytes still in
    // the reply.
    if (!stream)
        bound->collect(limit);
    bool gaveUp = false;
    // The timer fires only while an event loop runs on this thread, either in waitFor or in the
    // stream reader. It is declared after the reply and the flag it uses, so it goes first.
    QTimer poll;
    poll.setInterval(kCancelPoll);
    QObject::connect(&poll, &QTimer::timeout, reply.get(), [&] {
        if (cancelled()) {
            gaveUp = true;
            reply->abort();
        }
    });
    if (m_cancelled)
        poll.start();

    Response response;
    // Size and time are asked about before the reply's own error, so that the more exact cause is
    // the one thrown. It runs once the headers are in and again after the body.
    const auto check = [&] {
        if (bound->tooLarge())
            throw OversizedAnswer(response.status, bound->limit());
        if (bound->timedOut())
            throw TransportError(QNetworkReply::TimeoutError,
                                 QStringLiteral("no whole answer within %1 s").arg(bound->deadline().count() / 1000.0));
        if (TransportError::failed(*reply))
            throw TransportError(*reply);
    };
    try {
        // With a stream reader this returns at the headers, otherwise when the whole answer is in.
        waitFor(*reply, bool(stream));
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        response.status = status.isValid() ? status.toInt() : 0;
        check();
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        if (stream && response.status >= 200 && response.status < 300
            && response.contentType.contains(QLatin1String("event-stream"))) {
            // The reader can't know the HTTP status, so its size error is thrown again with the
            // status filled in. For a transport error check gets the first word, as a time-out
            // looks like a mere broken stream to the reader.
            try {
                response.body = stream(*reply);
            } catch (const OversizedAnswer &) {
                throw OversizedAnswer(response.status, streamLimit);
            } catch (const TransportError &) {
                check();
                throw;
            }
            reply->abort(); // the stream may stay open after its end marker
            return response;
        }
        // Reached by plain answers and by failed statuses of a streamed request, such as a JSON
        // error; these are held to the ordinary limit.
        bound->collect(limit);
        waitFor(*reply, false);
        const QByteArray bytes = bound->takeBody();
        check();
        response.body = stream ? joinedLines(bytes) : QString::fromUtf8(bytes);
        return response;
    } catch (const TransportError &) {
        // An abort by the poll surfaces as a transport error and is turned into a cancellation
        // here. The callback is asked once more because the caller may have given up since the
        // last poll. Errors of other types from the reader pass through unchanged.
        if (gaveUp || cancelled())
            throw CancellationError();
        throw;
    } catch (const OversizedAnswer &) {
        if (gaveUp || cancelled())
            throw CancellationError();
        throw;
    }
}
