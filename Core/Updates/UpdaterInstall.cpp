// Downloading, proving and installing a release.
#include "Updates/Updater.h"

#include "Platform/AppBundle.h"
#include "Updates/ArchiveCheck.h"
#include "Platform/SystemRoot.h"
#include "System/AIError.h"
#include "System/Command.h"
#include "System/Shell.h"
#include "System/StoredForm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void platformError(const QString &text)
{
    // The message is stored as UTF-8. Calls to this function end their branch, so the checks in
    // finish() and install() need no return after it.
    throw std::runtime_error(text.toStdString());
}

// One download in progress: the archive streams into a private temporary file
// and its digest is computed as the bytes arrive.
struct Transfer
{
    UpdateInfo release;
    QString folder;
    // Removed from disk with the Transfer unless finish() turns that off, so a download that fails
    // at any step leaves no part file behind.
    QTemporaryFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 received = 0;
    bool tooLong = false;
    QString writeError;
    QPromise<QString> promise;

    // Runs on each readyRead and once more from finish(). Once a limit or write error is recorded,
    // later bytes are still read off the reply but dropped, so neither the digest nor the file
    // changes any more.
    void take(QNetworkReply *reply)
    {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || tooLong || !writeError.isEmpty())
            return;
        received += chunk.size();
        // Never take in more than the signed size.
        if (received > release.size) {
            // Set before abort(), which makes the reply emit finished: finish() must already see
            // why the transfer ended. With a signed size of 1000, 900 bytes received and a chunk
            // of 200, the total is 1100, and nothing of that chunk is hashed or written.
            tooLong = true;
            reply->abort();
            return;
        }
        hash.addData(chunk);
        if (file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            reply->abort();
        }
    }

    QString finish(QNetworkReply *reply)
    {
        // Bytes that arrived after the last readyRead are still in the reply, and without this
        // call the size test below would fail on a complete download.
        take(reply);
        // The recorded causes are tested before the reply's own error, because abort() leaves only
        // a general "cancelled" error there.
        if (!writeError.isEmpty())
            platformError(writeError);
        if (tooLong)
            throw AIError(QStringLiteral("The download has the wrong size. Try again."));
        // The HTTP status is not examined: whatever body arrived must pass the tests below.
        const bool http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // Without a status no HTTP answer came at all, as when the host can't be reached, so the
        // platform's text is the useful one. A connection that breaks after the status ends up in
        // the size test instead.
        if (!http && reply->error() != QNetworkReply::NoError)
            platformError(reply->errorString());
        if (received != release.size)
            throw AIError(QStringLiteral("The download has the wrong size. Try again."));
        // toHex() gives lowercase digits while the signed text may use uppercase, hence the
        // comparison without case.
        if (QString::fromLatin1(hash.result().toHex()).compare(release.sha256, Qt::CaseInsensitive) != 0)
            throw AIError(QStringLiteral("The download doesn't match the signed checksum. It was not installed."));
        // Pushes Qt's buffered bytes out before the file gets its final name; a full disk may show
        // up only here.
        if (!file.flush())
            platformError(file.errorString());
        const QString destination = folder + QLatin1Char('/') + Updater::archiveName(release.version);
        // Nothing to remove is the normal case, so the result is ignored and rename() decides
        // whether the move worked.
        QFile::remove(destination);
        if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(destination).constData()) != 0)
            platformError(QStringLiteral("The download could not be moved to %1: %2")
                              .arg(destination, QString::fromLocal8Bit(std::strerror(errno))));
        // Only after the rename does the file belong to the caller. Any throw above leaves
        // automatic removal on.
        file.setAutoRemove(false);
        return destination;
    }
};

// Accepts a folder that already exists, but then holds it to the same terms as a new one. lstat()
// doesn't follow links, so a symbolic link fails the S_ISDIR test even when it points to a folder.
// Mode 0755 & 077 gives 055, so the folder is narrowed to 0700; 0700 & 077 gives 0 and needs no
// chmod. Only the last path component is created.
bool makePrivateDir(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

// Returns an empty QUrl for everything it refuses, which is itself invalid, so the caller needs to
// test only isValid(). Strict mode refuses malformed text rather than repairing it.
QUrl archiveURL(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}

// The first entry named "<something>.app" that is a real folder.
QString unpackedApplication(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QFileInfo entry(dir.filePath(name));
        // isDir() follows links, so isSymLink() is needed to leave out a link to a folder. The
        // suffix is compared with case: "X.app" matches, "X.APP" doesn't.
        if (entry.suffix() == QLatin1String("app") && entry.isDir() && !entry.isSymLink())
            return entry.absoluteFilePath();
    }
    return {};
}

} // namespace

namespace Updater {

QString archiveName(const QString &version)
{
    // The whole version must match, which keeps slashes and other path characters out of the file
    // name. "1.10.2" gives "Zorvek-1.10.2.zip", while "1.2/x" or "1.2-beta" gives
    // "Zorvek-update.zip".
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(\\.[0-9]+)*")));
    if (!plain.match(version).hasMatch())
        return QStringLiteral("Zorvek-update.zip");
    return QStringLiteral("Zorvek-") + version + QStringLiteral(".zip");
}

QString privateTempDir()
{
    const QString caches = SystemRoot::homePath(QStringLiteral("Library/Caches"));
    const QString own = caches + QStringLiteral("/dev.zorvek.mac");
    const QString folder = own + QStringLiteral("/Updates");
    // The order matters: makePrivateDir() creates one level only, so each parent must exist first.
    // The shared caches folder is merely created, while the two folders below it must also pass
    // the ownership and mode tests.
    if (!QDir().mkpath(caches) || !makePrivateDir(own) || !makePrivateDir(folder))
        platformError(QStringLiteral("The folder %1 cannot be used for updates.").arg(folder));
    return folder;
}

QFuture<QString> download(const UpdateInfo &release)
{
    // Shared because the transfer outlives this call. The two lambdas below hold it, and it is
    // released once the reply and its connections are deleted.
    auto transfer = std::make_shared<Transfer>();
    transfer->release = release;
    transfer->promise.start();
    QFuture<QString> future = transfer->promise.future();
    // Errors in the set-up go into the future, like those of the transfer itself, so the caller
    // has one place to handle them.
    try {
        const QUrl url = archiveURL(release.url);
        if (!url.isValid())
            throw AIError(QStringLiteral("The update address is invalid."));
        transfer->folder = privateTempDir();
        // The part file lies in the folder of the final archive, so the rename in finish() stays
        // on one volume. The X's are replaced to give a unique name.
        transfer->file.setFileTemplate(transfer->folder + QStringLiteral("/download-XXXXXX.part"));
        if (!transfer->file.open())
            platformError(transfer->file.errorString());
        auto *client = new QNetworkAccessManager;
        QNetworkRequest request(url);
        request.setTransferTimeout(60000); // as long as the platform waits for a silent server
        QNetworkReply *reply = client->get(request);
        QObject::connect(reply, &QNetworkReply::readyRead, client, [transfer, reply] { transfer->take(reply); });
        QObject::connect(reply, &QNetworkReply::finished, client, [transfer, reply, client] {
            // Deletion waits for the event loop, so the reply can still be read by finish() below
            // and isn't destroyed inside its own signal.
            reply->deleteLater();
            client->deleteLater();
            try {
                transfer->promise.addResult(transfer->finish(reply));
            } catch (...) {
                transfer->promise.setException(std::current_exception());
            }
            transfer->promise.finish();
        });
    } catch (...) {
        transfer->promise.setException(std::current_exception());
        transfer->promise.finish();
    }
    return future;
}

// kill -0 sends no signal and only tests whether the process exists, so for pid 4211 the loop
// polls 4211 every 0.3 seconds until it has ended. The bundle must not be replaced before that.
// The steps joined by && stop at the first failure, while open stands on its own line and runs in
// either case. All paths are shell-quoted, and arg() applies to the first literal alone, so a "%1"
// in a path stays as it is.
QString handOverScript(qint64 pid, const QString &bundle, const QString &newApp, const QString &unpackFolder)
{
    const QString b = shellQuote(bundle);
    const QString n = shellQuote(newApp);
    // The unpack folder goes once the new application has left it; when the move
    // failed, the new application stays there.
    return QStringLiteral("while kill -0 %1 2>/dev/null; do /bin/sleep 0.3; done\n").arg(pid)
           + QStringLiteral("/bin/rm -rf ") + b + QStringLiteral(" && /bin/mv ") + n + QLatin1Char(' ') + b
           + QStringLiteral(" && /usr/bin/xattr -dr com.apple.quarantine ") + b + QLatin1Char('\n')
           + QStringLiteral("/usr/bin/open ") + b + QLatin1Char('\n') + QStringLiteral("[ -e ") + n
           + QStringLiteral(" ] || /bin/rm -rf ") + shellQuote(unpackFolder);
}

namespace {

// Removes the unpack folder on every way out of install() but the hand-over.
class UnpackFolder
{
public:
    explicit UnpackFolder(QString path) : m_path(std::move(path)) {}
    ~UnpackFolder()
    {
        if (!m_handedOver)
            QDir(m_path).removeRecursively();
    }
    // A copy would remove the folder when it ends, while the other object still relies on it.
    UnpackFolder(const UnpackFolder &) = delete;
    UnpackFolder &operator=(const UnpackFolder &) = delete;

    const QString &path() const { return m_path; }
    void handOver() { m_handedOver = true; }

private:
    QString m_path;
    bool m_handedOver = false;
};

} // namespace

void install(const QString &archive)
{
    // The script removes the running bundle's folder: only ever a bundle.
    const QString bundle = AppBundle::path();
    const QFileInfo bundleInfo(bundle);
    // The name must have something before the suffix: "/Applications/Zorvek.app" passes,
    // "/Applications/.app" doesn't. The path must be absolute because the script uses it later,
    // from a separate process.
    if (!bundle.endsWith(QLatin1String(".app")) || bundleInfo.fileName() == QLatin1String(".app")
        || !bundleInfo.isAbsolute() || !bundleInfo.isDir())
        throw AIError(QStringLiteral("Zorvek can only update itself when it runs from its application bundle."));

    const AIError notUnpacked(QStringLiteral("The update could not be unpacked."));
    // Nothing but folders, files and links, and no more than the limit, is unpacked.
    if (ArchiveCheck::archiveProblem(archive))
        throw notUnpacked;

    const QString path = privateTempDir() + QStringLiteral("/zorvek-update-") + StoredForm::uuidText(QUuid::createUuid());
    // mkdir() also fails when the name exists, so the archive is always unpacked into a new, empty
    // folder.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        platformError(QStringLiteral("The folder %1 could not be created: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Created only after mkdir() succeeded, so the guard never removes a folder this call didn't
    // make. From here on, each throw cleans up.
    UnpackFolder folder(path);

    // -x extracts and -k reads the archive as a zip file. A status other than 0 leaves newApp
    // empty and ends in the same error as an archive without an application.
    const ShellResult unpacked =
        Shell::run(QStringLiteral("/usr/bin/ditto"), {QStringLiteral("-x"), QStringLiteral("-k"), archive, path});
    const QString newApp = unpacked.status == 0 ? unpackedApplication(path) : QString();
    // What was unpacked is checked again: the unpacking tool may read the archive otherwise.
    if (newApp.isEmpty() || ArchiveCheck::folderProblem(path, ArchiveCheck::limitFor(QFileInfo(archive).size())))
        throw notUnpacked;

    QProcess shell;
    shell.setProgram(SystemRoot::path(QStringLiteral("/bin/sh")));
    shell.setArguments(
        {QStringLiteral("-c"), handOverScript(QCoreApplication::applicationPid(), bundle, newApp, path)});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    // A detached shell goes on after this process and the QProcess object are gone, which the
    // script needs since it waits for that very end.
    if (!shell.startDetached())
        platformError(QStringLiteral("The shell could not be started: %1").arg(shell.errorString()));
    // Must stay after the successful start: from now on the script needs the unpacked application
    // and removes the folder itself.
    folder.handOver();
}

} // namespace Updater
