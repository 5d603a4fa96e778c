/*
 * Finds out whether a newer release exists by fetching a small signed JSON file. check builds the
 * request from manifestURL and the running version, limits the reply in time and size, and passes
 * a successful body to parse. parse unwraps the envelope, has verify test the signature over the
 * decoded payload, and only then reads the release and compares its version with the running one.
 * Both a 404 and a release that is not newer end as an empty result, while failures of the check
 * are delivered through the future.
 */
#include "Updates/Updater.h"

#include "Platform/AppBundle.h"
#include "Platform/BoundedReply.h"
#include "Platform/UserDefaults.h"
#include "System/AIError.h"
#include "Updates/Signature.h"
#include "Updates/UpdateKey.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QRegularExpression>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

namespace {

const QString kFeedSetting = QStringLiteral("updateFeed");
const QString kDefaultFeed = QStringLiteral("https://updates.zorvek.dev/mac/");
const QString kNotSigned = QStringLiteral("The update information is not signed by Zorvek. It was ignored.");

QUrl buildManifestURL()
{
    const QVariant stored = UserDefaults(QStringLiteral("dev.zorvek.mac")).value(kFeedSetting);
    // A setting of another type makes the address invalid; the default feed applies only when no
    // setting is stored.
    if (stored.isValid() && stored.typeId() != QMetaType::QString)
        return {};
    QUrl base(stored.isValid() ? stored.toString() : kDefaultFeed, QUrl::StrictMode);
    const QString scheme = base.scheme();
    if (!base.isValid() || base.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    QString path = base.path();
    // Makes the last path segment a folder: "/mac" and "/mac/" both lead to
    // "/mac/latest-mac.json". A query or fragment in the setting is dropped below, as check sets
    // its own query.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    base.setPath(path + QStringLiteral("latest-mac.json"));
    base.setQuery(QString());
    base.setFragment(QString());
    return base;
}

// One position of a version: a whole decimal number with an optional sign, or 0.
qint64 versionNumber(const QString &part)
{
    // The whole part has to match, so "2beta" counts as 0 and not as 2; toLongLong alone would
    // also accept surrounding spaces. A number too large for 64 bits counts as 0 too.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!number.match(part).hasMatch())
        return 0;
    bool ok = false;
    const qint64 n = part.toLongLong(&ok);
    return ok ? n : 0;
}

QList<qint64> versionNumbers(const QString &version)
{
    QList<qint64> numbers;
    // Empty parts vanish without leaving a zero, so "1..2" reads the same as "1.2".
    for (const QString &part : version.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        numbers << versionNumber(part);
    return numbers;
}

template<typename T>
void reject(QPromise<T> &promise, std::exception_ptr error)
{
    promise.setException(error);
    promise.finish();
}

} // namespace

namespace Updater {

QUrl manifestURL()
{
    static const QUrl url = buildManifestURL();
    return url;
}

QString current()
{
    const QVariant v = AppBundle::info().value(QStringLiteral("CFBundleShortVersionString"));
    // Covers a missing key as well as a value that is not text.
    return v.typeId() == QMetaType::QString ? v.toString() : QStringLiteral("0.6.0");
}

// The first differing position decides, and a missing position counts as 0. "1.10.0" is newer than
// "1.9.5" because 10 > 9, while "1.4" and "1.4.0" are equal, so neither is newer. "1.4.1-beta"
// compares as 1.4.0, since its last part is not a plain number.
bool isNewer(const QString &a, const QString &b)
{
    const QList<qint64> x = versionNumbers(a);
    const QList<qint64> y = versionNumbers(b);
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i) {
        const qint64 p = x.value(i, 0);
        const qint64 q = y.value(i, 0);
        if (p != q)
            return p > q;
    }
    return false;
}

bool verify(const QByteArray &payload, const QByteArray &signature)
{
    const auto key = Signature::decodeBase64(UpdateKey::base64());
    // A key that does not decode gives false, the same as a wrong signature.
    return key && Signature::verifyP256(*key, payload, signature);
}

// Throws std::runtime_error when the envelope is malformed and AIError when its contents cannot be
// verified; undecodable base64 counts as unsigned.
std::optional<UpdateInfo> parse(const QByteArray &answer)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(
            QStringLiteral("The update server's answer is not valid JSON: %1.").arg(error.errorString()).toStdString());
    const QJsonObject envelope = doc.object();
    const QJsonValue payloadText = envelope.value(QLatin1String("payload"));
    const QJsonValue signatureText = envelope.value(QLatin1String("signature"));
    if (!doc.isObject() || !payloadText.isString() || !signatureText.isString())
        throw std::runtime_error("The update server's answer lacks a text \"payload\" or \"signature\".");

    const auto payload = Signature::decodeBase64(payloadText.toString().toUtf8());
    if (!payload)
        throw AIError(kNotSigned);
    const auto signature = Signature::decodeBase64(signatureText.toString().toUtf8());
    if (!signature || !verify(*payload, *signature))
        throw AIError(kNotSigned);

    // Must stay after the signature check, so that no field of an unverified payload is read. An
    // older release, even when correctly signed, yields nothing, so the feed cannot offer a
    // downgrade.
    UpdateInfo release = UpdateInfo::fromJson(*payload);
    if (!isNewer(release.version, current()))
        return std::nullopt;
    return release;
}

QFuture<std::optional<UpdateInfo>> check(std::chrono::milliseconds timeout)
{
    auto promise = std::make_shared<QPromise<std::optional<UpdateInfo>>>();
    promise->start();
    QFuture<std::optional<UpdateInfo>> future = promise->future();
    QUrl url = manifestURL();
    if (!url.isValid()) {
        // Reported through the future like the later failures, so callers handle errors in one
        // place.
        reject(*promise, std::make_exception_ptr(AIError(QStringLiteral(
                             "The update feed address in the settings is not a web address. No update was looked for."))));
        return future;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), current());
    query.addQueryItem(QStringLiteral("os"), QStringLiteral("mac"));
    url.setQuery(query);
    QNetworkRequest request(url);

    // Has no parent, so the finished handler must release it. It is also the handler's context
    // object, and the deferred deletions let the handler finish first.
    auto *client = new QNetworkAccessManager;
    QNetworkReply *reply = client->get(request);
    auto *bound = new BoundedReply(reply, timeout, kFeedLimit);
    bound->collect();
    QObject::connect(reply, &QNetworkReply::finished, client, [promise, reply, client, bound] {
        reply->deleteLater();
        client->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray body = bound->takeBody();
        try {
            // The time and size limits are tested before the reply's own error, so the user gets
            // the specific message instead of a general network text.
            if (bound->timedOut())
                throw AIError(QStringLiteral("The update server did not answer in time. Try again later."));
            if (bound->tooLarge())
                throw AIError(QStringLiteral("The update server's answer is too large to be update information. "
                                             "It was ignored."));
            if (!status.isValid() && reply->error() != QNetworkReply::NoError)
                throw std::runtime_error(reply->errorString().toStdString());
            const int code = status.toInt();
            // A 404 means that no release is published, which is not an error. Anything else
            // outside 200 to 299 is one, and exceptions from parse land in the same catch.
            if (code == 404)
                promise->addResult(std::nullopt);
            else if (code >= 200 && code <= 299)
                promise->addResult(parse(body));
            else
                throw AIError(QStringLiteral("The update server answered %1.").arg(code));
        } catch (...) {
            reject(*promise, std::current_exception());
            return;
        }
        promise->finish();
    });
    return future;
}

} // namespace Updater
