#pragma once

#include "Updates/Account.h"

#include "TestSigner.h"
#include "support/LoopbackServer.h"
#include "support/SimMac.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>


// The tests' wall clock at the start of a sign-in.
inline const QDateTime kSignInStart = QDateTime::fromSecsSinceEpoch(1'900'000'000, Qt::UTC);

// Claims of an account, with an expiry in milliseconds and extra keys.
inline QByteArray claimsJson(const QString &kind, qint64 expMs, const QJsonObject &fields = {})
{
    QJsonObject o{{"kind", kind}, {"sub", "u-1"}, {"name", "Ada"}, {"email", "ada@example.com"}, {"exp", expMs}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An account server on 127.0.0.1 named in the simulated Mac's settings (under
// "/api"), a trusted account key to sign its statements with, and a clock that
// moves 3 s with each poll while the polls themselves follow 5 ms apart.
struct AccountServer
{
    TestSigner signer;
    LoopbackServer server;

    explicit AccountServer(const SimMac &mac)
    {
        signer.trustForAccount();
        mac.tool("defaults", {"write", "dev.zorvek.mac", "accountServer", "-string", server.url("/api").toString()});
    }

    int polls() const { return int(server.requests().count("/api/auth/poll")); }

    Account::Pacing pacing() const
    {
        return {std::chrono::milliseconds(5), [this] { return kSignInStart.addSecs(3 * polls()); }};
    }

    // A genuine statement, valid for `validFor` seconds after the start.
    QByteArray genuine(const QString &kind = "account", qint64 validFor = 3600, const QJsonObject &fields = {}) const
    {
        const QByteArray payload = claimsJson(kind, kSignInStart.addSecs(validFor).toMSecsSinceEpoch(), fields);
        return TestSigner::envelope(payload, signer.signRaw(payload));
    }

    // The start answer of a sign-in.
    static QByteArray startAnswer(const QString &url, qint64 expiresIn = 600)
    {
        return QJsonDocument(QJsonObject{{"deviceCode", "dev-7"}, {"userCode", "ABCD-EFGH"}, {"url", url},
                                         {"expiresIn", expiresIn}})
            .toJson(QJsonDocument::Compact);
    }
};

// The event loop, a simulated Mac and its account server, for one test.
struct AccountWorld
{
    int argc = 1;
    char name[8] = "account";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};
    SimMac mac;
    AccountServer account{mac};
};
