#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One function call the model asks for.
struct ToolCall
{
    QString id;        // echoed back in the "tool" message that answers it
    QString name;
    QString arguments; // JSON text; "{}" when the reply gave none

    friend bool operator==(const ToolCall &, const ToolCall &) = default;
};

// The answer to one chat request.
struct ChatReply
{
    std::optional<QString> text; // absent when "content" was missing, null or not text
    QList<ToolCall> toolCalls;   // in reply order
    QJsonObject message;         // the assistant message to keep in the conversation
};
