#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A per-user store of secrets addressed by service and account (the role the
// macOS Keychain's generic passwords play). Calls block until the store answers.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The stored bytes; absent when there is no item or the store could not be read.
    virtual std::optional<QByteArray> read(const QString &service, const QString &account) = 0;

    // Adds or replaces an item. False when the store did not take it; the item
    // it held before is then left as it was.
    virtual bool write(const QString &service, const QString &account, const QString &label,
                       const QByteArray &secret) = 0;

    // Deletes an item; no item to delete is no failure.
    virtual bool remove(const QString &service, const QString &account) = 0;
};
