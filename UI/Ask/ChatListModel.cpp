/*
 * Keeps the conversation as a flat list and tells its views what changed. append and reset
 * announce both the count and the last message, since either may differ afterwards. update looks a
 * row up by id and announces that row alone, plus the last message when that is the one replaced.
 */
#include "ChatListModel.h"

int ChatListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ChatListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const ChatMessage &m = m_messages[index.row()];
    switch (role) {
    case MessageIdRole:
        return m.idText();
    case FromUserRole:
        return m.fromUser;
    case TextRole:
        return m.text;
    case IsErrorRole:
        return m.isError;
    case SuggestionsRole:
        return m.suggestionList();
    case FaceRole:
        return m.face();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ChatListModel::roleNames() const
{
    return {{MessageIdRole, "messageId"}, {FromUserRole, "fromUser"},       {TextRole, "text"},
            {IsErrorRole, "isError"},     {SuggestionsRole, "suggestions"}, {FaceRole, "face"}};
}

int ChatListModel::indexOf(const QUuid &id) const
{
    for (int i = 0; i < count(); ++i)
        if (m_messages[i].id == id)
            return i;
    return -1;
}

// The pointer leads into the list, so use it before the next append, update or reset.
const ChatMessage *ChatListModel::find(const QUuid &id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &m_messages[i];
}

void ChatListModel::append(const ChatMessage &message)
{
    // count() is still the old size, which is the new row's index: with 3 rows, row 3 is inserted.
    beginInsertRows(QModelIndex(), count(), count());
    m_messages.append(message);
    endInsertRows();
    emit countChanged();
    emit lastChanged();
}

bool ChatListModel::update(const ChatMessage &message)
{
    const int i = indexOf(message.id);
    if (i < 0)
        return false;
    // An unchanged message counts as found but sends no signal.
    if (m_messages[i] == message)
        return true;
    m_messages[i] = message;
    emit dataChanged(index(i), index(i));
    if (i == count() - 1)
        emit lastChanged();
    return true;
}

void ChatListModel::reset(const QList<ChatMessage> &messages)
{
    beginResetModel();
    m_messages = messages;
    endResetModel();
    emit countChanged();
    emit lastChanged();
}
