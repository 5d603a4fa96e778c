#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// One bubble of the assistant's conversation.
class ChatMessage
{
    Q_GADGET
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(bool fromUser MEMBER fromUser CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool isError MEMBER isError CONSTANT)
    QML_VALUE_TYPE(chatMessage)

public:
    QUuid id = QUuid::createUuid();
    bool fromUser = false;
    QString text;
    bool isError = false;

    // A new greeting bubble.
    static ChatMessage greeting();

    QString idText() const { return id.toString(QUuid::WithoutBraces); }
    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

Q_DECLARE_METATYPE(ChatMessage)
