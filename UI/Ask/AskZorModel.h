#pragma once

#include "AskStore.h"
#include "ChatListModel.h"
#include "ChatMessage.h"
#include "ChatSuggestion.h"

#include "Assistant/AIClient.h"
#include "Assistant/AIProvider.h"
#include "Assistant/ZorAgent.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The state behind the assistant's side panel: the conversation (one answer
// streams into one growing bubble), the composer text, whether an answer is on its
// way, the suggestion buttons it carries out, and, for the settings view, the
// user's own provider keys, the provider asked first, the Groq model and the
// assistant's memory. Lives on the main thread; one question runs at a time.
class AskZorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ChatListModel *messages READ rows CONSTANT)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(QString keyStatus READ keyStatus NOTIFY keyStatusChanged)
    Q_PROPERTY(bool checkingKey READ checkingKey NOTIFY checkingKeyChanged)
    Q_PROPERTY(QString providerID READ providerID WRITE setProviderID NOTIFY providerIDChanged)
    Q_PROPERTY(QString keyInput READ keyInput WRITE setKeyInput NOTIFY keyInputChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The panel's own texts and switches, worked out from the fields above.
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY revisionChanged)
    Q_PROPERTY(QStringList starters READ starters CONSTANT)
    Q_PROPERTY(bool showsStarters READ showsStarters NOTIFY conversationChanged)
    Q_PROPERTY(bool showsThinkingRow READ showsThinkingRow NOTIFY conversationChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY inputChanged)
    Q_PROPERTY(QString headerMood READ headerMood NOTIFY thinkingChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY thinkingChanged)
    // The settings view's.
    Q_PROPERTY(QVariantList providers READ providerList CONSTANT)
    Q_PROPERTY(QStringList groqModels READ groqModels CONSTANT)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY providerIDChanged)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY keyFormChanged)
    Q_PROPERTY(QVariantList savedKeys READ savedKeys NOTIFY revisionChanged)
    Q_PROPERTY(QString memoryText READ memoryText NOTIFY revisionChanged)
    Q_PROPERTY(bool hasMemory READ hasMemory NOTIFY revisionChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the assistant's model.")

public:
    // Reaches the central store through `store`.
    explicit AskZorModel(std::unique_ptr<AskStore> store, QObject *parent = nullptr);
    ~AskZorModel() override;

    // --- The conversation (AskZorModel.cpp)
    ChatListModel *rows() const { return m_rows; }
    const QList<ChatMessage> &messages() const { return m_rows->messages(); }

    QString input() const { return m_input; }
    void setInput(const QString &text);
    Q_SIGNAL void inputChanged();

    bool thinking() const { return m_thinking; }
    Q_SIGNAL void thinkingChanged();

    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool on);
    Q_SIGNAL void showSettingsChanged();

    // The number of bubbles, or whether the last one is the user's, changed.
    Q_SIGNAL void conversationChanged();

    static QStringList starters();
    bool showsStarters() const { return m_rows->count() <= 1; }
    bool showsThinkingRow() const { return m_thinking && (m_rows->count() == 0 || m_rows->lastFromUser()); }
    bool canSend() const { return !m_input.trimmed().isEmpty(); }
    QString headerMood() const;
    QString subtitle() const;

    // Starts answering the question, unless it is blank or an answer is running.
    Q_INVOKABLE void send(const QString &text);
    // For other pages: opens the panel on its conversation and sends the question.
    Q_INVOKABLE void openWith(const QString &question);
    // Cancels the running answer, which then ends as "Stopped.".
    Q_INVOKABLE void stop();
    // Abandons the running answer and starts a fresh conversation.
    Q_INVOKABLE void newChat();
    // Whether an answer task was started and has not ended yet.
    bool answering() const;

    // The agent of the panel, made on first use.
    ZorAgent &agent();

    // --- Suggestion buttons (AskZorModelRun.cpp)
    // `apply` is true for the row's primary button.
    void run(const ChatSuggestion &suggestion, const QUuid &messageId, bool apply);
    Q_INVOKABLE void run(const QString &suggestionId, const QString &messageId, bool apply);

    // --- Keys, models and memory (AskZorModelKeys.cpp)
    QString keyStatus() const { return m_keyStatus; }
    Q_SIGNAL void keyStatusChanged();

    bool checkingKey() const { return m_checkingKey; }
    Q_SIGNAL void checkingKeyChanged();

    QString providerID() const { return m_providerID; }
    void setProviderID(const QString &id);
    Q_SIGNAL void providerIDChanged();

    QString keyInput() const { return m_keyInput; }
    void setKeyInput(const QString &key);
    Q_SIGNAL void keyInputChanged();

    // Used with a Groq key and with the shared service; stored as "ai.groqModel".
    QString model() const { return m_model; }
    void setModel(const QString &model);
    Q_SIGNAL void modelChanged();

    // Counts every change of the keys, the provider asked first and the memory.
    int revision() const { return m_revision; }
    Q_SIGNAL void revisionChanged();

    Q_SIGNAL void keyFormChanged();

    AIProvider selectedProvider() const;
    QString connectionText() const;
    QVariantList providerList() const;
    QStringList groqModels() const;
    QString keyPlaceholder() const;
    bool canSaveKey() const { return !m_checkingKey && !m_keyInput.isEmpty(); }
    // The providers with a key, the one asked first first: {id, name, first}.
    QVariantList savedKeys() const;
    QString memoryText() const;
    bool hasMemory() const;

    // Checks the key being entered with the chosen provider and stores it when it
    // works. Does nothing while a check runs.
    Q_INVOKABLE void saveKey();
    void removeKey(const AIProvider &provider);
    void askFirst(const AIProvider &provider);
    Q_INVOKABLE void removeKey(const QString &providerID);
    Q_INVOKABLE void askFirst(const QString &providerID);
    Q_INVOKABLE void clearMemory();
    Q_INVOKABLE void openKeyPage();

private:
    void setThinking(bool on);
    void showLive(const QString &text, quint64 generation);
    void answered(const QFuture<ZorAgent::Answer> &future, quint64 generation);
    void finish(const QString &text, bool isError, const QList<ChatSuggestion> &suggestions);
    void setSuggestionState(const QUuid &messageId, const QUuid &suggestionId, const QString &state);
    void setKeyStatus(const QString &text);
    void setCheckingKey(bool on);
    void keyChecked(const AIProvider &provider, const QString &key, const AIClient::KeyCheck &check);
    void changed();

    // First, so that the agent (whose destructor waits for its request) goes before it.
    std::unique_ptr<AskStore> m_store;
    ChatListModel *m_rows;
    QString m_input;
    bool m_thinking = false;
    bool m_showSettings = false;
    QString m_keyStatus;
    bool m_checkingKey = false;
    QString m_providerID;
    QString m_keyInput;
    QString m_model;
    int m_revision = 0;

    std::optional<QFuture<ZorAgent::Answer>> m_task;
    std::optional<QUuid> m_liveID;
    quint64 m_generation = 0;
    std::unique_ptr<ZorAgent> m_agent;
};
