#pragma once

#include "ChatMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The conversation's bubbles, one row per message keyed by its id. A change to one
// bubble (a streamed answer growing, a suggestion's state) changes that row only,
// so the other bubbles keep their delegates.
class ChatListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool lastFromUser READ lastFromUser NOTIFY lastChanged)
    Q_PROPERTY(QString lastText READ lastText NOTIFY lastChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The assistant's model keeps the conversation.")

public:
    enum Role { MessageIdRole = Qt::UserRole + 1, FromUserRole, TextRole, IsErrorRole, SuggestionsRole, FaceRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ChatMessage> &messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }
    Q_SIGNAL void countChanged();

    bool lastFromUser() const { return !m_messages.isEmpty() && m_messages.last().fromUser; }
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    Q_SIGNAL void lastChanged();

    // The row of the message with that id, or -1.
    int indexOf(const QUuid &id) const;
    const ChatMessage *find(const QUuid &id) const;

    void append(const ChatMessage &message);
    // Replaces the message with the same id; false when there is none.
    bool update(const ChatMessage &message);
    void reset(const QList<ChatMessage> &messages);

private:
    QList<ChatMessage> m_messages;
};
