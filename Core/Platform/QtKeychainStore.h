#pragma once

#include "Platform/SecretStore.h"

#include <QThread>

#include <functional>

// The secret store of the user's desktop session (the Secret Service on Linux),
// reached through QtKeychain. QtKeychain's jobs are asynchronous and queue behind
// one another in a shared executor, so every job runs on one thread of our own with
// its own event loop; callers on any thread wait for the job there. The plain-file
// fall-back QtKeychain offers is never used.
// Keep one for the life of the process: QtKeychain's executor stays bound to the
// thread of the first store that ran a job.
class QtKeychainStore : public SecretStore
{
public:
    QtKeychainStore();
    ~QtKeychainStore() override;
    QtKeychainStore(const QtKeychainStore &) = delete;
    QtKeychainStore &operator=(const QtKeychainStore &) = delete;

    std::optional<QByteArray> read(const QString &service, const QString &account) override;
    bool write(const QString &service, const QString &account, const QString &label,
               const QByteArray &secret) override;
    bool remove(const QString &service, const QString &account) override;

private:
    // Runs `work` on the store's thread and waits for it to call its `done`.
    void runJob(const std::function<void(QObject *context, std::function<void()> done)> &work);

    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread
};
