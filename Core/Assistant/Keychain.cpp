/*
 * Reads, writes and deletes API keys through a replaceable secret store, converting between
 * QString and UTF-8 bytes.
 */
#include "Assistant/Keychain.h"

#include "Platform/QtKeychainStore.h"

#include <QStringDecoder>

#include <atomic>

namespace {

std::atomic<SecretStore *> g_store{nullptr};

// Loads the pointer once, so the store tested is the one returned. The session store is created on
// first need, not while a replacement is set.
SecretStore &store()
{
    if (SecretStore *s = g_store.load())
        return *s;
    static QtKeychainStore session;
    return session;
}

} // namespace

namespace Keychain {

const QString &service()
{
    static const QString name = qEnvironmentVariableIsSet("ZORVEK_TEST_KEYCHAIN")
                                    ? qEnvironmentVariable("ZORVEK_TEST_KEYCHAIN")
                                    : QStringLiteral("dev.zorvek.mac.ai-keys");
    return name;
}

std::optional<QString> get(const QString &account)
{
    const std::optional<QByteArray> bytes = store().read(service(), account);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding, so hasError() means something only afterwards.
    QString text = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

bool set(const QString &account, const std::optional<QString> &value)
{
    // A replacing write rather than delete-then-add: a write that fails then leaves
    // the old key in place instead of none.
    if (!value || value->isEmpty())
        return store().remove(service(), account);
    return store().write(service(), account, QStringLiteral("Zorvek AI key (%1)").arg(account),
                         value->toUtf8());
}

void setStore(SecretStore *s)
{
    g_store.store(s);
}

} // namespace Keychain
