#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The messages between the program and its privileged helper daemon: the daemon's
// greeting, once it has checked who holds the connection (nothing is sent to it
// before); then requests, each one command's argument list, and replies, each its
// status and text. Integers are 32-bit
// big-endian; a request is the argument count, then each argument as its byte
// length and its UTF-8 bytes; a reply is the status, then the text's UTF-8 bytes.
namespace HelperMessage {

struct Reply
{
    qint32 status = -1;
    QString text;
};

constexpr int kMaxArguments = 256;

QByteArray greeting();

QByteArray encodeRequest(const QStringList &args);
// Nothing for a malformed request (short, over-long, too many arguments, bad UTF-8).
std::optional<QStringList> decodeRequest(const QByteArray &payload);

QByteArray encodeReply(const Reply &reply);
std::optional<Reply> decodeReply(const QByteArray &payload);

} // namespace HelperMessage
