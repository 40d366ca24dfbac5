#include "LoopbackHttpServer.h"

#include "LoopbackHttpWorker.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <zlib.h>

namespace brevanta::test {

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::json(const QByteArray& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.append(Header("Content-Type", "application/json; charset=utf-8"));
    reply.body = body;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::html(const QByteArray& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.append(Header("Content-Type", "text/html; charset=utf-8"));
    reply.body = body;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::trickle(const QByteArray& body, int pieceBytes, int everyMs)
{
    Reply reply = json(body);
    // At least 1, or the loop would never advance. A 10-byte body in pieces of 4 gives chunks of
    // 4, 4 and 2 bytes.
    const int piece = qMax(1, pieceBytes);
    for (int at = 0; at < body.size(); at += piece)
        reply.chunks.append(body.mid(at, piece));
    reply.chunkDelayMs = everyMs;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::gzipped(const QByteArray& piece, int repeats)
{
    Reply reply = json(QByteArray());
    reply.headers.append(Header("Content-Encoding", "gzip"));
    // Zeroed, so zlib finds null allocator pointers and uses its own defaults.
    z_stream z{};
    // 15 + 16: a gzip header and trailer, as a web server sends.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return reply;
    char out[64 * 1024];
    // Runs one round more than repeats: with 3, rounds 0 to 2 feed the piece and round 3 has no
    // input and only finishes the stream. With 0 the body is a complete gzip stream of nothing.
    for (int i = 0; i <= repeats; ++i) {
        const bool last = i == repeats;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        z.avail_in = last ? 0 : static_cast<uInt>(piece.size());
        // A completely filled buffer may mean more output is pending, so deflate is called again
        // until it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            reply.body.append(out, int(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::never()
{
    Reply reply;
    reply.action = Action::NeverAnswer;
    return reply;
}

QByteArray LoopbackHttpServer::Request::path() const
{
    // For "/a?b=1" this gives "/a", and query() gives "b=1"; only the first question mark splits.
    const int mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray LoopbackHttpServer::Request::query() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    // Names match in any case, and the first of several equal headers wins.
    for (const Header& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QUrl LoopbackHttpServer::Request::url() const
{
    // The base has no port, so the result is good for reading path and query items, not for
    // connecting back when the target is a plain path.
    return QUrl(QStringLiteral("http://127.0.0.1")).resolved(QUrl::fromEncoded(target));
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
{
    // The answer when nothing is queued and no handler is set, until setDefaultReply() replaces
    // it.
    m_defaultReply.status = 404;
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

bool LoopbackHttpServer::start()
{
    return listen(false);
}

bool LoopbackHttpServer::startTls()
{
    return listen(true);
}

bool LoopbackHttpServer::listen(bool tls)
{
    // A running server is not switched between plain and TLS: asking for the other mode returns
    // false and leaves it running.
    if (m_thread)
        return m_tls == tls;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("LoopbackHttpServer"));
    m_worker = std::make_unique<LoopbackHttpWorker>(this);
    // Moved before the call below, so that listen runs, and creates its sockets, in the server
    // thread.
    m_worker->moveToThread(m_thread.get());
    m_thread->start();

    quint16 port = 0;
    // Blocks until the worker has answered. Port 0 stands for failure, and is also what remains if
    // the call itself cannot be made.
    QMetaObject::invokeMethod(m_worker.get(), "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, port),
                              Q_ARG(bool, tls));
    if (port == 0) {
        stop();
        return false;
    }
    m_port = port;
    m_tls = tls;
    return true;
}

// Safe to repeat, as the second call finds no thread. It must not run on the server thread, where
// the blocking call would wait for itself.
void LoopbackHttpServer::stop()
{
    if (!m_thread)
        return;
    // The sockets and the listening server belong to the server thread: they go there.
    QMetaObject::invokeMethod(m_worker.get(), "shutdown", Qt::BlockingQueuedConnection);
    // The worker must have shut down first: once the event loop ends, a queued call would no
    // longer be carried out.
    m_thread->quit();
    m_thread->wait();
    m_worker.reset(); // its thread has ended, so deleting it here is safe
    m_thread.reset();
    m_port = 0;
    m_tls = false;
}

bool LoopbackHttpServer::isRunning() const
{
    return m_port != 0;
}

quint16 LoopbackHttpServer::port() const
{
    return m_port;
}

QByteArray LoopbackHttpServer::hostAndPort() const
{
    return "127.0.0.1:" + QByteArray::number(m_port);
}

QUrl LoopbackHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QLatin1String("https") : QLatin1String("http")).arg(m_port));
}

void LoopbackHttpServer::enqueue(const Reply& reply)
{
    QMutexLocker lock(&m_mutex);
    m_queue.enqueue(reply);
}

void LoopbackHttpServer::setDefaultReply(const Reply& reply)
{
    QMutexLocker lock(&m_mutex);
    m_defaultReply = reply;
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    // The caller gets its own list, which later requests do not change.
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int LoopbackHttpServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.size();
}

QByteArray LoopbackHttpServer::rawReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_raw;
}

void LoopbackHttpServer::clearRecords()
{
    // Queued replies, the handler and the default reply stay as they are.
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_raw.clear();
}

// A queued reply goes first and is used up, even when a handler is set; the default serves only
// when there is neither.
LoopbackHttpServer::Reply LoopbackHttpServer::nextReply(const Request& request)
{
    Handler handler;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_queue.isEmpty())
            return m_queue.dequeue();
        if (!m_handler)
            return m_defaultReply;
        // Copied under the lock, so setHandler() can replace the original while this copy runs.
        handler = m_handler;
    }
    // Outside the lock, so the handler may look at the records.
    return handler(request);
}

void LoopbackHttpServer::record(const Request& request)
{
    // The count is taken under the lock but sent after it is released, so a directly connected
    // slot can call requests(), which locks again. After clearRecords() it starts from 1.
    int count = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        count = m_requests.size();
    }
    emit requestReceived(count);
}

void LoopbackHttpServer::recordRaw(const QByteArray& bytes)
{
    QMutexLocker lock(&m_mutex);
    m_raw.append(bytes);
}

} // namespace brevanta::test
