#include "Platform/BoundedReply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

BoundedReply::BoundedReply(QNetworkReply *reply, std::chrono::milliseconds deadline, qint64 limit)
    : QObject(reply)
    , m_reply(reply)
    , m_deadline(deadline)
    , m_limit(limit)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_reply->isFinished())
            return;
        m_timedOut = true;
        m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    // The network thread reads no further ahead than this, however fast the server
    // sends: what is not taken in yet stays with the server.
    m_reply->setReadBufferSize(std::min<qint64>(m_limit + 1, kReadAhead));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::announced);
    if (!m_reply->isFinished())
        m_timer.start(m_deadline);
    announced();
}

void BoundedReply::collect(qint64 limit)
{
    if (m_collecting)
        return;
    if (limit >= 0)
        m_limit = limit;
    m_collecting = true;
    announced();
    connect(m_reply, &QIODevice::readyRead, this, &BoundedReply::take);
    take();
}

QByteArray BoundedReply::takeBody()
{
    if (m_collecting)
        take();
    return std::exchange(m_body, {});
}

// An answer that says it is longer than the limit is not waited for.
void BoundedReply::announced()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!m_tooLarge && length.isValid() && length.toLongLong() > m_limit && !m_reply->isFinished()) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void BoundedReply::take()
{
    if (m_tooLarge)
        return;
    const qint64 room = m_limit - m_body.size();
    const qint64 waiting = m_reply->bytesAvailable();
    if (waiting > room) {
        m_tooLarge = true;
        m_body.clear();
        m_reply->abort();
        return;
    }
    if (waiting > 0)
        m_body += m_reply->read(waiting);
}
