#include "base/CReplyBody.h"

#include <QNetworkReply>

#include <zlib.h>

namespace {

// How much is taken from the reply and inflated at a time.
constexpr qint64 kPieceBytes = 64 * 1024;

} // namespace

CReplyBody::CReplyBody(QNetworkReply* reply, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    setObjectName(QStringLiteral("replyBody"));
    connect(reply, &QNetworkReply::readyRead, this, &CReplyBody::take);
    connect(reply, &QNetworkReply::finished, this, &CReplyBody::take);
}

CReplyBody::~CReplyBody()
{
    if (m_inflater)
        inflateEnd(m_inflater.get());
}

CReplyBody* CReplyBody::of(const QNetworkReply* reply)
{
    return reply ? reply->findChild<CReplyBody*>(QStringLiteral("replyBody"), Qt::FindDirectChildrenOnly) : nullptr;
}

void CReplyBody::take()
{
    if (m_stopped)
        return;
    if (!m_checkedEncoding && !startInflating()) {
        m_stopped = true;
        emit overrun("encoding");
        return;
    }
    while (!m_stopped && m_reply->isOpen() && m_reply->bytesAvailable() > 0) {
        const QByteArray piece = m_reply->read(kPieceBytes);
        if (piece.isEmpty())
            break;
        m_received += piece.size();
        const char* problem = m_inflater ? inflatePiece(piece) : (append(piece.constData(), piece.size()) ? nullptr : "size");
        if (problem) {
            m_stopped = true;
            emit overrun(problem);
        }
    }
}

bool CReplyBody::startInflating()
{
    m_checkedEncoding = true;
    const QByteArray coding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return true;
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate")
        return false;
    m_inflater = std::make_unique<z_stream_s>();
    // 15 + 32: a zlib or a gzip header, whichever the server sent.
    if (inflateInit2(m_inflater.get(), 15 + 32) != Z_OK) {
        m_inflater.reset();
        return false;
    }
    return true;
}

const char* CReplyBody::inflatePiece(const QByteArray& piece)
{
    z_stream_s& z = *m_inflater;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
    z.avail_in = static_cast<uInt>(piece.size());
    char out[16 * 1024];
    // zlib's own loop: go on while it fills the whole buffer, more may follow.
    do {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return "encoding"; // not what the header said it is
        if (!append(out, qint64(sizeof out - z.avail_out)))
            return "size";
        if (result == Z_STREAM_END)
            break;
    } while (z.avail_out == 0);
    return nullptr;
}

bool CReplyBody::append(const char* data, qint64 size)
{
    if (m_body.size() + size > m_maxBytes)
        return false;
    m_body.append(data, int(size));
    return true;
}
