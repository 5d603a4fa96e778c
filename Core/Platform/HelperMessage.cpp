/*
 * Converts between argument lists or replies and their byte payloads. A payload carries no total
 * length of its own: HelperSocket delivers whole messages, so the decoders take the payload's end
 * as the message's end and refuse what does not fit it.
 */
#include "Platform/HelperMessage.h"

#include <QStringDecoder>
#include <QtEndian>

namespace HelperMessage {

namespace {

void putInt(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Reads a 32-bit integer at `pos`, moving past it.
std::optional<quint32> takeInt(const QByteArray &in, qsizetype &pos)
{
    if (in.size() - pos < 4)
        return std::nullopt;
    const quint32 v = qFromBigEndian<quint32>(in.constData() + pos);
    pos += 4;
    return v;
}

std::optional<QString> utf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would hold it
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QByteArray greeting()
{
    return QByteArrayLiteral("dev.zorvek.mac.helper ready");
}

QByteArray encodeRequest(const QStringList &args)
{
    // The list {"ab"} becomes ten bytes: 00 00 00 01, 00 00 00 02, 61 62.
    QByteArray out;
    putInt(out, quint32(args.size()));
    for (const QString &a : args) {
        const QByteArray bytes = a.toUtf8();
        putInt(out, quint32(bytes.size()));
        out.append(bytes);
    }
    return out;
}

std::optional<QStringList> decodeRequest(const QByteArray &payload)
{
    qsizetype pos = 0;
    const auto count = takeInt(payload, pos);
    if (!count || *count > quint32(kMaxArguments))
        return std::nullopt;
    QStringList args;
    for (quint32 i = 0; i < *count; ++i) {
        const auto size = takeInt(payload, pos);
        // Checked before slicing, which requires the range to lie within the payload.
        if (!size || *size > quint32(payload.size() - pos))
            return std::nullopt;
        const auto text = utf8(QByteArrayView(payload).sliced(pos, qsizetype(*size)));
        if (!text)
            return std::nullopt;
        args << *text;
        pos += qsizetype(*size);
    }
    // Bytes left after the last argument make the request malformed.
    if (pos != payload.size())
        return std::nullopt;
    return args;
}

QByteArray encodeReply(const Reply &reply)
{
    QByteArray out;
    // A status of -1 travels as FF FF FF FF, and the cast in decodeReply restores the sign.
    putInt(out, quint32(reply.status));
    out.append(reply.text.toUtf8());
    return out;
}

std::optional<Reply> decodeReply(const QByteArray &payload)
{
    qsizetype pos = 0;
    const auto status = takeInt(payload, pos);
    if (!status)
        return std::nullopt;
    const auto text = utf8(QByteArrayView(payload).sliced(pos));
    if (!text)
        return std::nullopt;
    return Reply{qint32(*status), *text};
}

} // namespace HelperMessage
