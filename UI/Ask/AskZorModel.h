#pragma once

#include "ChatMessage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The state behind the assistant's side panel: the conversation, whether an
// answer is on its way, the provider and model chosen.
class AskZorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList messages READ messageList NOTIFY messagesChanged)
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(QString providerID READ providerID NOTIFY providerIDChanged)
    Q_PROPERTY(QString model READ model NOTIFY modelChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the assistant's model.")

public:
    // Holds the store without owning it.
    explicit AskZorModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    const QList<ChatMessage> &messages() const { return m_messages; }
    QVariantList messageList() const;
    Q_SIGNAL void messagesChanged();

    bool thinking() const { return m_thinking; }
    Q_SIGNAL void thinkingChanged();

    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool on);
    Q_SIGNAL void showSettingsChanged();

    QString providerID() const { return m_providerID; }
    Q_SIGNAL void providerIDChanged();

    // Used with a Groq key and with the shared service.
    QString model() const { return m_model; }
    Q_SIGNAL void modelChanged();

private:
    AppModel *m_app;
    QList<ChatMessage> m_messages{ChatMessage::greeting()};
    bool m_thinking = false;
    bool m_showSettings = false;
    QString m_providerID;
    QString m_model;
};
