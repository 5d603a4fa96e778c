#include "Platform/QtKeychainStore.h"

#include "Platform/SessionBus.h"

#include <qt6keychain/keychain.h>

#include <QMetaObject>

#include <future>

QtKeychainStore::QtKeychainStore()
{
    m_thread.setObjectName(QStringLiteral("zorvek.keychain"));
    // Has no parent, since moveToThread refuses an object that has one.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

QtKeychainStore::~QtKeychainStore()
{
    // The object must be deleted on the thread it lives on, so the deletion is queued there before
    // the loop is told to stop.
    QMetaObject::invokeMethod(m_context, &QObject::deleteLater, Qt::QueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

// Blocks until done is called, which keeps the captured references valid for that long. Calling it
// on the store's own thread would wait forever, because the queued work could not start. done must
// be called exactly once: without it the wait has no end, and a second set_value throws.
void QtKeychainStore::runJob(const std::function<void(QObject *, std::function<void()>)> &work)
{
    std::promise<void> finished;
    QMetaObject::invokeMethod(
        m_context, [&] { work(m_context, [&] { finished.set_value(); }); }, Qt::QueuedConnection);
    finished.get_future().wait();
}

std::optional<QByteArray> QtKeychainStore::read(const QString &service, const QString &account)
{
    // Without a session bus there is no Secret Service to ask.
    if (!SessionBus::available())
        return std::nullopt;
    std::optional<QByteArray> result;
    runJob([&](QObject *context, std::function<void()> done) {
        auto *job = new QKeychain::ReadPasswordJob(service, context);
        job->setInsecureFallback(false);
        job->setKey(account);
        QObject::connect(job, &QKeychain::Job::finished, context, [&result, job, done] {
            if (job->error() == QKeychain::NoError)
                result = job->binaryData();
            done();
        });
        job->start();
    });
    return result;
}

bool QtKeychainStore::write(const QString &service, const QString &account, const QString &,
                            const QByteArray &secret)
{
    // QtKeychain names the item itself; the label is not settable through it.
    if (!SessionBus::available())
        return false;
    bool ok = false;
    runJob([&](QObject *context, std::function<void()> done) {
        auto *job = new QKeychain::WritePasswordJob(service, context);
        job->setInsecureFallback(false);
        job->setKey(account);
        job->setTextData(QString::fromUtf8(secret));
        QObject::connect(job, &QKeychain::Job::finished, context, [&ok, job, done] {
            ok = job->error() == QKeychain::NoError;
            done();
        });
        job->start();
    });
    return ok;
}

bool QtKeychainStore::remove(const QString &service, const QString &account)
{
    if (!SessionBus::available())
        return false;
    bool ok = false;
    runJob([&](QObject *context, std::function<void()> done) {
        auto *job = new QKeychain::DeletePasswordJob(service, context);
        job->setInsecureFallback(false);
        job->setKey(account);
        QObject::connect(job, &QKeychain::Job::finished, context, [&ok, job, done] {
            ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
            done();
        });
        job->start();
    });
    return ok;
}
