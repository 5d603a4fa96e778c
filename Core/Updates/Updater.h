#pragma once

#include "Updates/UpdateInfo.h"

#include <QFuture>
#include <QUrl>

#include <chrono>
#include <optional>

// Keeps the application current from the maker's signed update feed. Stateless
// besides the feed address. check and download run on the calling thread's event
// loop (call them from the main thread); install blocks until the archive is
// unpacked. Failures are thrown: AIError with the program's own texts,
// std::runtime_error with the platform's (network, files, JSON decoding).
namespace Updater {

// The feed: the "updateFeed" setting (the base address) with "latest-mac.json".
// Built once, on first use; invalid when the setting is not a usable address.
QUrl manifestURL();

// The running version: the bundle's CFBundleShortVersionString, or "0.6.0".
QString current();

// Whether version `a` is newer than `b`, compared number by number.
bool isNewer(const QString &a, const QString &b);

// Whether `signature` (raw r||s or DER) signs `payload` under the update key.
bool verify(const QByteArray &payload, const QByteArray &signature);

// Verifies the feed's signed answer; the release when it is newer than current().
std::optional<UpdateInfo> parse(const QByteArray &answer);

// The check's whole time, however slowly the feed answers, and the most bytes its
// answer (a signed release of a few hundred bytes) may have.
inline constexpr std::chrono::milliseconds kCheckTimeout{20000};
inline constexpr qint64 kFeedLimit = 2 << 20;

// Asks the feed. Nothing when no newer release exists. `timeout` is for tests.
QFuture<std::optional<UpdateInfo>> check(std::chrono::milliseconds timeout = kCheckTimeout);

// Fetches the release's archive, proves its size and SHA-256 digest and returns
// its path in the program's private temporary folder.
QFuture<QString> download(const UpdateInfo &release);

// Unpacks the verified archive and starts the hand-over script, which waits for
// this process to end, replaces the running bundle and opens the new one. An
// archive with anything but folders, files and links, or that unpacks to more
// than ArchiveCheck allows, is refused; the unpack folder is removed on failure
// and by the script. The caller must quit the application right after.
void install(const QString &archive);

// The hand-over script's text (no trailing newline). Once the new application has
// been moved out of `unpackFolder`, the script removes that folder.
QString handOverScript(qint64 pid, const QString &bundle, const QString &newApp, const QString &unpackFolder);

// The program's private temporary folder for downloads and unpacking: owned by
// this user, closed to others, never a symbolic link. Throws std::runtime_error.
QString privateTempDir();

// The archive's file name: "Zorvek-<version>.zip" when the version is plain
// digits and dots, else "Zorvek-update.zip".
QString archiveName(const QString &version);

} // namespace Updater
