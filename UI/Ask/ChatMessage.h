#pragma once

#include "ChatSuggestion.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One bubble of the assistant's conversation.
class ChatMessage
{
    Q_GADGET
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(bool fromUser MEMBER fromUser CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool isError MEMBER isError CONSTANT)
    Q_PROPERTY(QVariantList suggestions READ suggestionList CONSTANT)
    QML_VALUE_TYPE(chatMessage)

public:
    QUuid id = QUuid::createUuid();
    bool fromUser = false;
    QString text;
    bool isError = false;
    QList<ChatSuggestion> suggestions; // in the agent's order

    // A new greeting bubble.
    static ChatMessage greeting();
    static ChatMessage user(const QString &text);
    static ChatMessage assistant(const QString &text, bool isError = false,
                                 const QList<ChatSuggestion> &suggestions = {});

    QString idText() const { return id.toString(QUuid::WithoutBraces); }
    QVariantList suggestionList() const;
    // The face beside an assistant bubble: "surprised" for a failure, else "normal".
    QString face() const { return isError ? QStringLiteral("surprised") : QStringLiteral("normal"); }

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

Q_DECLARE_METATYPE(ChatMessage)
