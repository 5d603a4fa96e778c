/*
 * Answers what the assistant needs before a request: which providers exist, which have a key, and
 * where an endpoint lives. The provider table is fixed; keys come from the Keychain through a
 * process-wide cache, and the rest from "ai.*" user defaults. withKeys() joins these by filtering
 * the table on cached keys and moving the "ai.primary" provider to the front. setKey() works in a
 * fixed order, Keychain, then cache, then dependent settings, so a refused write leaves the later
 * two alone. g_lock guards the cache and nothing else.
 */
#include "Assistant/AISettings.h"

#include "Assistant/Keychain.h"

#include <QHostAddress>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace {

const QString kDefaultSharedService = QStringLiteral("https://ai.zorvek.app");

std::mutex g_lock;
// No entry means the id has not been looked up yet; an entry holding nullopt means it was looked
// up and has no key.
std::map<QString, std::optional<QString>> g_cache; // guarded by g_lock

// The base address is joined to both paths, so it must carry no trailing slash; it is used twice
// and therefore not moved.
AIProvider provider(QString id, QString name, QString api, QString chatPath, QString modelsPath,
                    QStringList preferred, QStringList hints, QString keyURL, bool completionTokens)
{
    return {std::move(id),       std::move(name),      api + chatPath,     api + modelsPath,
            std::move(preferred), std::move(hints),    std::move(keyURL), completionTokens};
}

// The range test comes first because std::isxdigit is undefined for values beyond unsigned char.
// An empty string passes, so the caller must check the length too.
bool isHexDigits(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
}

} // namespace

namespace AISettings {

const QList<AIProvider> &providers()
{
    // Row order matters: withKeys() keeps it among the providers that are not primary.
    static const QList<AIProvider> table = {
        provider("gemini", "Google Gemini", "https://generativelanguage.googleapis.com",
                 "/v1beta/openai/chat/completions", "/v1beta/openai/models",
                 {"gemini-2.5-flash", "gemini-flash-latest", "gemini-2.0-flash"}, {"flash"},
                 "https://aistudio.google.com/apikey", false),
        provider("groq", "Groq", "https://api.groq.com", "/openai/v1/chat/completions", "/openai/v1/models",
                 groqModels(), {"gpt-oss-120b", "gpt-oss"}, "https://console.groq.com/keys", true),
        provider("cerebras", "Cerebras", "https://api.cerebras.ai", "/v1/chat/completions", "/v1/models",
                 {"gpt-oss-120b", "llama-3.3-70b", "qwen-3-32b"}, {"gpt-oss", "llama", "qwen"},
                 "https://cloud.cerebras.ai", true),
        provider("openrouter", "OpenRouter (free models)", "https://openrouter.ai", "/api/v1/chat/completions",
                 "/api/v1/models",
                 {"openai/gpt-oss-120b:free", "meta-llama/llama-3.3-70b-instruct:free",
                  "deepseek/deepseek-chat-v3-0324:free"},
                 {":free"}, "https://openrouter.ai/keys", false),
        provider("mistral", "Mistral", "https://api.mistral.ai", "/v1/chat/completions", "/v1/models",
                 {"mistral-medium-latest", "mistral-small-latest"}, {"medium", "small"},
                 "https://console.mistral.ai/api-keys", false),
    };
    return table;
}

const QStringList &groqModels()
{
    // A function-local static, so the list is ready when providers() calls for it while building
    // its own table.
    static const QStringList models = {"openai/gpt-oss-120b", "openai/gpt-oss-20b"};
    return models;
}

UserDefaults defaults()
{
    return UserDefaults(QStringLiteral("dev.zorvek.mac"));
}

std::optional<QString> setting(const QString &key)
{
    const QVariant v = defaults().value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool setSetting(const QString &key, const QString &value)
{
    return defaults().setValue(key, value);
}

void removeSetting(const QString &key)
{
    defaults().remove(key);
}

std::optional<QString> cachedKey(const QString &id)
{
    // Held across the Keychain read as well, so two threads asking for the same id cannot both
    // read it.
    std::lock_guard lock(g_lock);
    if (auto it = g_cache.find(id); it != g_cache.end())
        return it->second;
    std::optional<QString> key = Keychain::get(id);
    // A miss is stored too, which spares later calls another Keychain read.
    g_cache[id] = key;
    return key;
}

void clearCache()
{
    std::lock_guard lock(g_lock);
    g_cache.clear();
}

QList<AIProvider> withKeys()
{
    const std::optional<QString> primary = setting(QStringLiteral("ai.primary"));
    QList<AIProvider> kept;
    for (const AIProvider &p : providers())
        if (cachedKey(p.id))
            kept.append(p);
    // Only "primary before non-primary" counts as less; other pairs are equal and the stable sort
    // leaves them in table order. With keys for gemini, groq and mistral and "mistral" as primary,
    // the result is mistral, gemini, groq.
    std::stable_sort(kept.begin(), kept.end(), [&](const AIProvider &a, const AIProvider &b) {
        return primary && a.id == *primary && b.id != *primary;
    });
    return kept;
}

std::optional<AIProvider> find(const QString &id)
{
    for (const AIProvider &p : providers())
        if (p.id == id)
            return p;
    return std::nullopt;
}

bool setKey(const QString &id, const std::optional<QString> &key)
{
    const std::optional<QString> trimmed = key ? std::optional<QString>(key->trimmed()) : std::nullopt;
    const bool removing = !trimmed || trimmed->isEmpty();
    if (!Keychain::set(id, trimmed))
        return false;
    {
        std::lock_guard lock(g_lock);
        // Removal stores nullopt instead of erasing the entry, so the next cachedKey() answers
        // without going to the Keychain.
        g_cache[id] = removing ? std::nullopt : trimmed;
    }
    if (removing) {
        removeSetting(QStringLiteral("ai.model.") + id);
        if (setting(QStringLiteral("ai.primary")) == id)
            removeSetting(QStringLiteral("ai.primary"));
    }
    return true;
}

QString deviceID()
{
    const std::optional<QString> stored = setting(QStringLiteral("ai.device"));
    // A stored value of another length or with other characters is replaced by a new id.
    if (stored && stored->size() == 32 && isHexDigits(*stored))
        return *stored;
    // Id128 writes the UUID without braces or hyphens, which gives the 32 digits tested above.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).toLower();
    setSetting(QStringLiteral("ai.device"), id);
    return id;
}

QString sharedChatURL()
{
    QString base = setting(QStringLiteral("ai.sharedURL")).value_or(kDefaultSharedService);
    // Strips every trailing slash, since the path added below brings its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/openai/v1/chat/completions");
}

QString route(const QString &address, const QString &endpointId)
{
    const QUrl server(qEnvironmentVariable("ZORVEK_AI_TEST_SERVER"));
    const QString host = server.host();
    // QHostAddress parses literal addresses and resolves no names, so "localhost" needs its own
    // comparison.
    const bool loopback = host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    // With the variable unset the scheme is empty, and the address goes back unchanged.
    if (!server.isValid() || server.scheme() != QLatin1String("http") || !loopback)
        return address;
    QUrl routed = server;
    // For "groq" and the path "/openai/v1/models" this gives "/groq/openai/v1/models"; any path on
    // the server's own URL is replaced.
    routed.setPath(QLatin1Char('/') + endpointId + QUrl(address).path());
    return routed.toString();
}

} // namespace AISettings
