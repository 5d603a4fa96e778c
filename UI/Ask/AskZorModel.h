#pragma once

#include "AskStore.h"
#include "ChatListModel.h"
#include "ChatMessage.h"
#include "ChatSuggestion.h"
#include "ZorSettingsModel.h"

#include "Assistant/ZorAgent.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The state behind the assistant's side panel: the conversation (one answer
// streams into one growing bubble), the composer text, whether an answer is on its
// way, the suggestion buttons it carries out, and whether the panel shows its
// settings (whose state is `settings`). Lives on the main thread; one question
// runs at a time.
class AskZorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ChatListModel *messages READ rows CONSTANT)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(ZorSettingsModel *settings READ settings CONSTANT)
    // The panel's own texts and switches, worked out from the fields above.
    Q_PROPERTY(QStringList starters READ starters CONSTANT)
    Q_PROPERTY(bool showsStarters READ showsStarters NOTIFY conversationChanged)
    Q_PROPERTY(bool showsThinkingRow READ showsThinkingRow NOTIFY conversationChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY inputChanged)
    Q_PROPERTY(QString headerMood READ headerMood NOTIFY thinkingChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY thinkingChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the assistant's model.")

public:
    // Reaches the central store through `store`.
    explicit AskZorModel(std::unique_ptr<AskStore> store, QObject *parent = nullptr);
    ~AskZorModel() override;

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

    // The keys, the Groq model and the memory, for the settings view.
    ZorSettingsModel *settings() const { return m_settings; }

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

    // Carries out a suggestion button of the bubble `messageId`; `apply` is true
    // for the row's primary button.
    void run(const ChatSuggestion &suggestion, const QUuid &messageId, bool apply);
    Q_INVOKABLE void run(const QString &suggestionId, const QString &messageId, bool apply);

private:
    void setThinking(bool on);
    void showLive(const QString &text, quint64 generation);
    void answered(const QFuture<ZorAgent::Answer> &future, quint64 generation);
    void finish(const QString &text, bool isError, const QList<ChatSuggestion> &suggestions);
    void setSuggestionState(const QUuid &messageId, const QUuid &suggestionId, const QString &state);

    // First, so that the agent (whose destructor waits for its request) goes before it.
    std::unique_ptr<AskStore> m_store;
    ChatListModel *m_rows;
    ZorSettingsModel *m_settings;
    QString m_input;
    bool m_thinking = false;
    bool m_showSettings = false;

    std::optional<QFuture<ZorAgent::Answer>> m_task;
    std::optional<QUuid> m_liveID;
    quint64 m_generation = 0;
    std::unique_ptr<ZorAgent> m_agent;
};
