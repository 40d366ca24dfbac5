#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QNetworkReply;
struct z_stream_s;

// The body of one bounded reply, taken out of the reply as it arrives: on
// every readyRead and at finished. It counts every byte received, so a reply
// that is over before Qt's throttled progress signals is checked all the
// same, and it never holds more than the cap.
//
// We ask for "identity"; a server that compresses anyway ("gzip" or
// "deflate") is inflated here in small pieces, and the cap counts what is
// inflated, so a few KiB on the wire can never grow into a large body.
class CReplyBody : public QObject
{
    Q_OBJECT

public:
    // A child of reply; the reply is aborted with reason "size" once the
    // body would grow past maxBytes, "encoding" for a coding we cannot read.
    CReplyBody(QNetworkReply* reply, qint64 maxBytes);
    ~CReplyBody() override;

    static CReplyBody* of(const QNetworkReply* reply);

    QByteArray body() const { return m_body; }
    // Bytes taken from the reply as they came, before any inflating.
    qint64 received() const { return m_received; }

signals:
    // The reply must be cut short: reason is "size" or "encoding".
    void overrun(const char* reason);

private:
    void take();
    bool startInflating();
    // nullptr while the body fits, else why the reply must be cut.
    const char* inflatePiece(const QByteArray& piece);
    bool append(const char* data, qint64 size);

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    qint64 m_received = 0;
    bool m_checkedEncoding = false;
    bool m_stopped = false;
    std::unique_ptr<z_stream_s> m_inflater;
};
