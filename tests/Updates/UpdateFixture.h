#pragma once

#include "Platform/AppBundle.h"
#include "Platform/Plist.h"
#include "Updates/UpdateInfo.h"

#include "TestSigner.h"
#include "support/LoopbackServer.h"
#include "support/SimMac.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <stdexcept>

// Turns the event loop until the future ends; its result, or its error thrown.
template<typename T>
T await(QFuture<T> future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        loop.exec();
    }
    if (!future.isFinished())
        throw std::runtime_error("the operation did not end within 10 s");
    return future.result();
}

// The text of whatever an expression throws, or "" when it throws nothing.
template<typename F>
std::string errorOf(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

// An application bundle with an Info.plist; `version` empty leaves the version out.
inline QString makeBundle(const QString &path, const QString &version)
{
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("dev.zorvek.mac")},
                     {QStringLiteral("CFBundleExecutable"), QStringLiteral("Zorvek")}};
    if (!version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    Plist::writeFile(path + QStringLiteral("/Contents/Info.plist"), info);
    return path;
}

inline UpdateInfo release(const QString &version, const QString &url = QStringLiteral("http://127.0.0.1:9/a.zip"),
                          const QByteArray &archive = "archive")
{
    return {version, QStringLiteral("2024-05-01"), url, archive.size(),
            QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()),
            {QStringLiteral("Faster start.")}};
}

// The feed's answer: the payload and its signature, both in base64.
inline QByteArray envelope(const QByteArray &payload, const QByteArray &signature)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("payload"), QString::fromLatin1(payload.toBase64())},
                                     {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}})
        .toJson();
}

// A simulated Mac with the Qt event loop, a trusted test key, a feed server on
// 127.0.0.1 named in the settings, and a running bundle of version 1.0.0.
struct UpdateFixture
{
    int argc = 1;
    char name[8] = "updates";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};
    SimMac mac;
    TestSigner signer;
    LoopbackServer server;

    UpdateFixture()
    {
        signer.trust();
        AppBundle::setPath(makeBundle(mac.tempDir() + QStringLiteral("/Running/Zorvek.app"), QStringLiteral("1.0.0")));
        mac.tool(QStringLiteral("defaults"), {QStringLiteral("write"), QStringLiteral("dev.zorvek.mac"),
                                              QStringLiteral("updateFeed"), QStringLiteral("-string"),
                                              server.url(QStringLiteral("/feed")).toString()});
    }

    QByteArray signedFeed(const UpdateInfo &info) const
    {
        const QByteArray payload = info.toJson();
        return envelope(payload, signer.signRaw(payload));
    }
};
