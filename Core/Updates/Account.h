#pragma once

#include "Updates/AccountClaims.h"
#include "Updates/LinkStart.h"

#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// The device-code sign-in to the user's account on the maker's account server.
// Stateless besides the stored statement ("account-token" in the private store).
// start and wait run on the calling thread's event loop (call them from the main
// thread). Failures are thrown: AIError with the program's own texts,
// std::runtime_error with the platform's (network, JSON decoding); cancelling the
// future of wait ends it, at the next sleep or during the request.
namespace Account {

// The poll interval, each request's whole time (however slowly its answer comes)
// and the wall clock; tests pass their own.
struct Pacing
{
    std::chrono::milliseconds interval = std::chrono::seconds(3);
    std::function<QDateTime()> clock;
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(15);

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTimeUtc(); }
};

// One answer of the account server.
struct Answer
{
    int status = 0; // 0 when the answer is not HTTP
    QString text;
};

// The server: the "accountServer" setting (no trailing slash), built once; invalid
// when the setting is not a usable web address.
QUrl baseURL();

// The account page on the maker's website: the "accountPage" setting, built once.
QUrl manageURL();

// Whether a sign-in page address may be opened in the browser: https, or http
// to this machine. The start answer is not signed, so nothing else is opened.
bool openable(const QString &address);

// The most bytes of one answer of the server (a sign-in start or a signed
// statement, a few hundred bytes).
inline constexpr qint64 kAnswerLimit = 2 << 20;

// Asks the server for a new sign-in.
QFuture<LinkStart> start(const Pacing &pacing = {});

// Polls until the user finished (true, the statement verified and stored) or
// the codes expired (false). A poll the server did not answer in time is sent
// again at the next interval.
QFuture<bool> wait(const LinkStart &link, const Pacing &pacing = {});

// The claims of a signed answer when it is genuine, of kind "account" and not
// expired at `now`; nothing otherwise, never an error.
std::optional<Claims> verify(const std::optional<QString> &answer, const QDateTime &now);
std::optional<Claims> verify(const std::optional<QString> &answer);

// One POST of a JSON object of texts to the server's path, within `timeout`.
QFuture<Answer> post(const QString &path, const QMap<QString, QString> &body,
                     std::chrono::milliseconds timeout = Pacing{}.requestTimeout);

// The server's own error message in an answer: the text of its "error" key.
std::optional<QString> errorText(const QString &answer);

} // namespace Account
