/*
 * Signs the user in with a device code over HTTP and checks the signed statement that comes back.
 * Every request goes through send, and every finished reply through answerOf, which separates a
 * time-out, an oversized answer, a transport failure and an HTTP answer. start fetches the codes
 * by way of post; wait then hands them to a Poll, which alternates between sleeping and asking
 * until the statement is stored, the codes expire, an error occurs or the future is cancelled.
 * verify is the gate before a statement is stored. Errors of these asynchronous calls travel
 * inside the returned future.
 */
#include "Updates/Account.h"

#include "Platform/BoundedReply.h"
#include "System/AIError.h"
#include "System/PrivateStore.h"
#include "Updates/AccountKey.h"
#include "Updates/AddressSetting.h"
#include "Updates/Signature.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace Account {

namespace {

const QString kToken = QStringLiteral("account-token");
const QString kNoAnswer = QStringLiteral("The account server did not answer in time. Try again later.");
const QString kTooLarge = QStringLiteral("The account server's answer is too large to be a sign-in answer.");

// Cuts trailing slashes because send appends paths that begin with one: a path of "/api//" becomes
// "/api", and "/auth/poll" then gives "/api/auth/poll".
QUrl buildBaseURL()
{
    QUrl url = AddressSetting::read(QStringLiteral("accountServer"), QStringLiteral("https://account.zorvek.dev"));
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

// Sends one POST, held to the time-out and the answer limit; the reply belongs
// to the client. Throws AIError when the server's address is not usable, before
// anything is sent.
BoundedReply *send(QNetworkAccessManager &client, const QString &path, const QMap<QString, QString> &body,
                    std::chrono::milliseconds timeout)
{
    const QUrl base = baseURL();
    if (!base.isValid())
        throw AIError(QStringLiteral(
            "The account server address in the settings is not a web address. Nothing was sent."));
    QJsonObject json;
    for (auto it = body.begin(); it != body.end(); ++it)
        json.insert(it.key(), it.value());
    // Plain text concatenation, so the path must begin with a slash.
    QNetworkRequest request(QUrl(base.toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    auto *bound = new BoundedReply(client.post(request, QJsonDocument(json).toJson(QJsonDocument::Compact)), timeout,
                                   kAnswerLimit);
    bound->collect();
    return bound;
}

// The finished reply's answer; nothing when the server did not answer in time.
// A transport failure without an HTTP answer throws, and so does an answer too
// large to be the server's.
std::optional<Answer> answerOf(BoundedReply *bound)
{
    QNetworkReply *reply = bound->reply();
    const QByteArray body = bound->takeBody();
    // Tested before the reply's own error, so that a time-out comes back as an empty result
    // instead of an exception. The callers differ here: Poll asks again, while post turns it into
    // an error.
    if (bound->timedOut())
        return std::nullopt;
    if (bound->tooLarge())
        throw AIError(kTooLarge);
    // Qt also sets an error on the reply for HTTP statuses such as 404 or 429. Only an error
    // without any status is a transport failure; the others are returned with their status for the
    // caller to judge.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && reply->error() != QNetworkReply::NoError)
        throw std::runtime_error(reply->errorString().toStdString());
    return Answer{status.isValid() ? status.toInt() : 0, QString::fromUtf8(body)};
}

// Prefers the server's own error text. A 503 without one gives "The server answered 503.", and the
// status 0 of an answer that is not HTTP is refused as well.
void requireSuccess(const Answer &a)
{
    if (a.status >= 200 && a.status <= 299)
        return;
    throw AIError(errorText(a.text).value_or(QStringLiteral("The server answered %1.").arg(a.status)));
}

template<typename T>
void reject(QPromise<T> &promise, std::exception_ptr error)
{
    // The exception has to be set before finish, since a finished promise takes no more results or
    // exceptions.
    promise.setException(error);
    promise.finish();
}

// One waiting: sleeps, polls, and ends by itself, deleting itself at the end.
class Poll : public QObject
{
public:
    // Owned by the application until it ends, so that nothing outlives it.
    Poll(const LinkStart &link, const Pacing &pacing)
        : QObject(QCoreApplication::instance())
        , m_link(link)
        , m_pacing(pacing)
        , m_deadline(pacing.now().addSecs(link.expiresIn))
    {
        m_promise.start();
        // Connected before the future is set, so that no cancellation is missed. The signal
        // arrives through the event loop, which is why poll and the reply handler also ask
        // isCanceled themselves.
        connect(&m_watch, &QFutureWatcherBase::canceled, this, [this] { end(); });
        m_watch.setFuture(m_promise.future());
    }

    QFuture<bool> future() { return m_promise.future(); }

    // Checks the deadline before sleeping, not after. With codes valid for 10 s, an interval of 3
    // s and immediate answers, polls go out at 3, 6, 9 and 12 s, and the check at 12 s ends with
    // false. An expiresIn of 0 ends at once without a request.
    void next()
    {
        if (m_pacing.now() >= m_deadline) {
            m_promise.addResult(false);
            end();
            return;
        }
        // Bound to this object, so the timer cannot call into a Poll that has been deleted.
        QTimer::singleShot(m_pacing.interval, Qt::PreciseTimer, this, [this] { poll(); });
    }

private:
    void poll()
    {
        if (m_promise.isCanceled())
            return end();
        BoundedReply *bound = nullptr;
        try {
            bound = send(m_client, QStringLiteral("/auth/poll"), {{QStringLiteral("deviceCode"), m_link.deviceCode}},
                         m_pacing.requestTimeout);
        } catch (...) {
            return fail(std::current_exception());
        }
        m_reply = bound->reply();
        connect(m_reply, &QNetworkReply::finished, this, [this, bound] {
            // Deletion is deferred to the event loop, so answerOf can still read the reply below.
            bound->reply()->deleteLater();
            if (m_promise.isCanceled())
                return end();
            try {
                // A poll the server did not answer in time is asked again, while the code holds.
                if (const std::optional<Answer> a = answerOf(bound))
                    answered(*a);
                else
                    next();
            } catch (...) {
                fail(std::current_exception());
            }
        });
    }

    // 202 and 429 both mean another round after the usual interval. Whatever else is wrong throws,
    // and the reply handler in poll turns the exception into fail.
    void answered(const Answer &a)
    {
        if (a.status == 202 || a.status == 429)
            return next();
        requireSuccess(a);
        // Uses the same clock as the deadline, so a clock passed in Pacing governs both.
        if (!verify(a.text, m_pacing.now()))
            throw AIError(QStringLiteral("The sign-in answer could not be verified."));
        // Stores the whole signed text, not the decoded claims, so that verify can be run on it
        // again. This comes before the result is added: true is reported only when the statement
        // was stored.
        if (!PrivateStore::set(kToken, a.text))
            throw AIError(QStringLiteral("The sign-in could not be saved on this Mac, so you are not signed in."));
        m_promise.addResult(true);
        end();
    }

    void fail(std::exception_ptr error)
    {
        m_promise.setException(error);
        end();
    }

    // Finishes the future once; a request still out is aborted with the client.
    void end()
    {
        if (m_ended)
            return;
        // Set before abort, because abort makes the reply emit finished at once, and that handler
        // calls end again for a cancelled future.
        m_ended = true;
        m_promise.finish();
        if (m_reply)
            m_reply->abort();
        deleteLater();
    }

    LinkStart m_link;
    Pacing m_pacing;
    QDateTime m_deadline;
    QPromise<bool> m_promise;
    QFutureWatcher<bool> m_watch;
    QNetworkAccessManager m_client;
    // Clears itself when the reply is deleted, so end never aborts a dangling pointer between two
    // polls.
    QPointer<QNetworkReply> m_reply;
    bool m_ended = false;
};

} // namespace

QUrl baseURL()
{
    static const QUrl url = buildBaseURL();
    return url;
}

QUrl manageURL()
{
    static const QUrl url = AddressSetting::read(QStringLiteral("accountPage"), QStringLiteral("https://zorvek.dev/account"));
    return url;
}

bool openable(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // A host name gives a null address, which is not loopback; "localhost" therefore needs its own
    // comparison.
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http")
           && (host.isLoopback() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
}

std::optional<QString> errorText(const QString &answer)
{
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    const QJsonValue error = doc.object().value(QLatin1String("error"));
    if (!doc.isObject() || !error.isString())
        return std::nullopt;
    return error.toString();
}

// An HTTP error status is a normal result here: a 404 arrives as an Answer, and the caller must
// check it. The future fails on an unusable address, a time-out, an oversized answer or a
// transport failure. Each call has its own client, and the handler's shared pointer keeps the
// promise alive until the reply finishes.
QFuture<Answer> post(const QString &path, const QMap<QString, QString> &body, std::chrono::milliseconds timeout)
{
    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    QFuture<Answer> future = promise->future();
    auto *client = new QNetworkAccessManager(QCoreApplication::instance());
    BoundedReply *bound = nullptr;
    try {
        bound = send(*client, path, body, timeout);
    } catch (...) {
        delete client;
        reject(*promise, std::current_exception());
        return future;
    }
    QObject::connect(bound->reply(), &QNetworkReply::finished, client, [promise, bound, client] {
        bound->reply()->deleteLater();
        client->deleteLater();
        try {
            const std::optional<Answer> a = answerOf(bound);
            if (!a)
                throw AIError(kNoAnswer);
            promise->addResult(*a);
        } catch (...) {
            return reject(*promise, std::current_exception());
        }
        promise->finish();
    });
    return future;
}

QFuture<LinkStart> start(const Pacing &pacing)
{
    auto promise = std::make_shared<QPromise<LinkStart>>();
    promise->start();
    QFuture<LinkStart> future = promise->future();
    // Taking the future itself, not its value, makes the continuation run after a failure too;
    // result() then rethrows the error into the catch below.
    post(QStringLiteral("/auth/start"), {}, pacing.requestTimeout).then([promise](QFuture<Answer> answer) {
        try {
            const Answer a = answer.result();
            requireSuccess(a);
            promise->addResult(LinkStart::fromJson(a.text.toUtf8()));
        } catch (...) {
            return reject(*promise, std::current_exception());
        }
        promise->finish();
    });
    return future;
}

QFuture<bool> wait(const LinkStart &link, const Pacing &pacing)
{
    // Not deleted here: the Poll deletes itself when it ends, which can already be decided inside
    // next.
    auto *poll = new Poll(link, pacing);
    QFuture<bool> future = poll->future();
    poll->next();
    return future;
}

std::optional<Claims> verify(const std::optional<QString> &answer, const QDateTime &now)
{
    if (!answer)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(answer->toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // One value that is not text refuses the whole answer, even under an unknown key: an extra
    // "v": 1 is enough. Further keys with text values are accepted.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!it.value().isString())
            return std::nullopt;
    if (!o.contains(QLatin1String("payload")) || !o.contains(QLatin1String("signature")))
        return std::nullopt;
    const auto payload = Signature::decodeBase64(o.value(QLatin1String("payload")).toString().toUtf8());
    const auto signature = Signature::decodeBase64(o.value(QLatin1String("signature")).toString().toUtf8());
    const auto key = Signature::decodeBase64(AccountKey::base64());
    if (!payload || !signature || !key || !Signature::verifyP256(*key, *payload, *signature))
        return std::nullopt;
    // Decodes the very bytes whose signature was just checked. The kind test keeps out other
    // statements signed with the same key.
    const auto claims = Claims::fromJson(*payload);
    if (!claims || claims->kind != QLatin1String("account"))
        return std::nullopt;
    // Expiry is exclusive: a statement whose exp equals the current millisecond has already
    // expired.
    if (double(claims->exp) / 1000.0 <= double(now.toMSecsSinceEpoch()) / 1000.0)
        return std::nullopt;
    return claims;
}

std::optional<Claims> verify(const std::optional<QString> &answer)
{
    return verify(answer, QDateTime::currentDateTimeUtc());
}

} // namespace Account
