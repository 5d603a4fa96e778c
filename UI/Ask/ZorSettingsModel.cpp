/*
 * Backs the settings view for provider keys, the model choice and the assistant's memory. Keys and
 * facts stay in AISettings and ZorMemory and are read again by the getters, while this object
 * holds the form's fields, the status sentence and a revision number. saveKey() checks a key on a
 * worker thread, and keyChecked() stores it back on this object's thread. Successful changes to
 * keys, their order or the memory end in changed(), which makes QML read the derived texts again.
 */
#include "ZorSettingsModel.h"

#include "Assistant/AISettings.h"
#include "Assistant/ZorMemory.h"
#include "Platform/Workspace.h"

#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Inclusive: 19 characters are refused, 20 pass.
constexpr int kMinKeyLength = 20;

// A cheap test that spares a request for a half-copied key. It refuses whitespace anywhere, so the
// caller must trim the ends first.
bool looksLikeKey(const QString &key)
{
    return ZorMemory::length(key) >= kMinKeyLength
           && std::none_of(key.begin(), key.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

ZorSettingsModel::ZorSettingsModel(QObject *parent)
    : QObject(parent)
    , m_providerID(AISettings::providers().isEmpty() ? QString() : AISettings::providers().first().id)
    , m_model(AISettings::setting(QStringLiteral("ai.groqModel")).value_or(QStringLiteral("openai/gpt-oss-120b")))
{
    // canSaveKey() depends on both the running check and the entered text, so either change must
    // announce keyFormChanged.
    connect(this, &ZorSettingsModel::checkingKeyChanged, this, &ZorSettingsModel::keyFormChanged);
    connect(this, &ZorSettingsModel::keyInputChanged, this, &ZorSettingsModel::keyFormChanged);
}

// Call it only after the store has taken the change: the getters tied to revisionChanged read the
// store, and QML does not ask them again without this signal.
void ZorSettingsModel::changed()
{
    ++m_revision;
    emit revisionChanged();
}

void ZorSettingsModel::setKeyStatus(const QString &text)
{
    if (text == m_keyStatus)
        return;
    m_keyStatus = text;
    emit keyStatusChanged();
}

void ZorSettingsModel::setCheckingKey(bool on)
{
    if (on == m_checkingKey)
        return;
    m_checkingKey = on;
    emit checkingKeyChanged();
}

void ZorSettingsModel::setProviderID(const QString &id)
{
    if (id == m_providerID)
        return;
    m_providerID = id;
    emit providerIDChanged();
}

void ZorSettingsModel::setKeyInput(const QString &key)
{
    if (key == m_keyInput)
        return;
    m_keyInput = key;
    emit keyInputChanged();
}

// Emits only modelChanged, since none of the texts tied to the revision depends on the model.
void ZorSettingsModel::setModel(const QString &model)
{
    if (model == m_model)
        return;
    m_model = model;
    AISettings::setSetting(QStringLiteral("ai.groqModel"), model);
    emit modelChanged();
}

AIProvider ZorSettingsModel::selectedProvider() const
{
    // An id that is not in the list falls back to the first provider, and an empty list to a
    // default AIProvider, so callers get a value in each case. m_providerID itself is not
    // corrected.
    if (const std::optional<AIProvider> p = AISettings::find(m_providerID))
        return *p;
    return AISettings::providers().isEmpty() ? AIProvider() : AISettings::providers().first();
}

QString ZorSettingsModel::connectionText() const
{
    const QList<AIProvider> keyed = AISettings::withKeys();
    if (keyed.isEmpty())
        return QStringLiteral("Using Zorvek's shared AI (free daily allowance). Add your own free key in settings "
                              "(gear) for your own limits.");
    QStringList names;
    for (const AIProvider &p : keyed)
        names << p.name;
    // With keys for A and B this starts "Using A, then B" and ends with the shared service; the
    // names follow the order of withKeys().
    return QStringLiteral("Using ") + names.join(QStringLiteral(", then "))
           + QStringLiteral(", then Zorvek's shared AI if one is busy.");
}

QVariantList ZorSettingsModel::providerList() const
{
    QVariantList list;
    for (const AIProvider &p : AISettings::providers())
        list << QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name}};
    return list;
}

QStringList ZorSettingsModel::groqModels() const
{
    return AISettings::groqModels();
}

QString ZorSettingsModel::keyPlaceholder() const
{
    return QStringLiteral("Paste your %1 key").arg(selectedProvider().name);
}

QVariantList ZorSettingsModel::savedKeys() const
{
    QVariantList list;
    // "first" is worked out before the entry is added, so it is true for the first row and false
    // for the later ones.
    for (const AIProvider &p : AISettings::withKeys())
        list << QVariantMap{{QStringLiteral("id"), p.id},
                            {QStringLiteral("name"), p.name},
                            {QStringLiteral("first"), list.isEmpty()}};
    return list;
}

QString ZorSettingsModel::memoryText() const
{
    const QStringList facts = ZorMemory::facts();
    if (facts.isEmpty())
        return QStringLiteral("Zor doesn't remember anything about you yet.");
    return QStringLiteral("Zor remembers: ") + facts.join(QStringLiteral(" \u00B7 "));
}

bool ZorSettingsModel::hasMemory() const
{
    return !ZorMemory::facts().isEmpty();
}

void ZorSettingsModel::saveKey()
{
    // Return in the key field while a check runs starts no second one.
    if (m_checkingKey)
        return;
    // The trimmed text is what gets checked and stored; the field itself keeps what was typed.
    const QString key = m_keyInput.trimmed();
    // Taken now and passed along with the key: choosing another provider during the check does not
    // change where this key is stored.
    const AIProvider provider = selectedProvider();
    if (!looksLikeKey(key)) {
        setKeyStatus(QStringLiteral("That doesn't look like a %1 key. Copy the whole key with the copy button on "
                                    "their page.").arg(provider.name));
        return;
    }
    setCheckingKey(true);
    setKeyStatus(QStringLiteral("Checking the key with %1\u2026").arg(provider.name));
    // A client of its own, on a worker thread: the check blocks its thread.
    const QFuture<AIClient::KeyCheck> check = QtConcurrent::run([provider, key] {
        // The task works on copies and does not touch this model, so it can run on after the model
        // is gone. The watcher is a child of the model and goes with it, so the result then
        // reaches nobody.
        AIClient client(AIClient::kTimeout);
        return client.checkKey(provider, key);
    });
    auto *watcher = new QFutureWatcher<AIClient::KeyCheck>(this);
    // Connected before setFuture(), or a check that ends very early could be missed and
    // checkingKey would stay true.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, provider, key] {
        watcher->deleteLater();
        keyChecked(provider, key, watcher->result());
    });
    watcher->setFuture(check);
}

void ZorSettingsModel::keyChecked(const AIProvider &provider, const QString &key, const AIClient::KeyCheck &check)
{
    // Comes before the early returns, so that the form can be used again whether the key is
    // refused, cannot be saved or is stored.
    setCheckingKey(false);
    if (!check.ok) {
        setKeyStatus(check.message);
        return;
    }
    if (!AISettings::setKey(provider.id, key)) {
        setKeyStatus(QStringLiteral("Couldn't save your %1 key: the Keychain did not take it. Nothing was "
                                    "changed.").arg(provider.name));
        return;
    }
    setKeyStatus(check.message);
    // Counted after the key was stored. The first key makes its provider the one asked first; when
    // a second provider gets a key the count is 2 and the choice stays as it was.
    if (AISettings::withKeys().size() == 1)
        AISettings::setSetting(QStringLiteral("ai.primary"), provider.id);
    // Reached only on success; after a refusal the text stays in the field to be corrected.
    setKeyInput(QString());
    changed();
}

void ZorSettingsModel::removeKey(const AIProvider &provider)
{
    // std::nullopt in place of a key asks for the stored one to be removed.
    if (!AISettings::setKey(provider.id, std::nullopt)) {
        setKeyStatus(QStringLiteral("Couldn't remove your %1 key: the Keychain did not take the change.")
                         .arg(provider.name));
        return;
    }
    setKeyStatus(QStringLiteral("Your %1 key was removed.").arg(provider.name));
    changed();
}

void ZorSettingsModel::removeKey(const QString &providerID)
{
    // The form QML calls, since it holds only ids from savedKeys(). An unknown id is ignored
    // without a status sentence.
    if (const std::optional<AIProvider> p = AISettings::find(providerID))
        removeKey(*p);
}

void ZorSettingsModel::askFirst(const AIProvider &provider)
{
    // The same setting that the first saved key fills in. The revision must rise afterwards,
    // because savedKeys() and connectionText() show the order.
    if (!AISettings::setSetting(QStringLiteral("ai.primary"), provider.id)) {
        setKeyStatus(QStringLiteral("Couldn't make Zor ask %1 first: the setting could not be saved.")
                         .arg(provider.name));
        return;
    }
    setKeyStatus(QStringLiteral("Zor now asks %1 first.").arg(provider.name));
    changed();
}

void ZorSettingsModel::askFirst(const QString &providerID)
{
    if (const std::optional<AIProvider> p = AISettings::find(providerID))
        askFirst(*p);
}

void ZorSettingsModel::clearMemory()
{
    // Clearing means saving an empty list. After changed(), hasMemory() and memoryText() are read
    // again and show that nothing is remembered.
    if (!ZorMemory::save({})) {
        setKeyStatus(QStringLiteral("Zor's memory couldn't be cleared: the memory file could not be written."));
        return;
    }
    setKeyStatus(QStringLiteral("Zor's memory was cleared."));
    changed();
}

void ZorSettingsModel::openKeyPage()
{
    // StrictMode makes a malformed address invalid instead of repairing it. With an invalid or
    // empty one nothing opens and the status stays as it was.
    const QUrl url(selectedProvider().keyURL, QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        Workspace::openUrl(url.toString());
}
