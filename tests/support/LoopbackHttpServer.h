#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QUrl>

#include <functional>
#include <memory>

class QThread;

namespace brevanta::test {

class LoopbackHttpWorker;

// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of
// code that talks to a web service (geocoding, update check, analytics).
//
// It runs on a thread of its own, so a client that blocks the test thread
// (libcurl's easy interface) is answered as well as an asynchronous one
// (QNetworkAccessManager in the test's event loop). Each request gets the
// next scripted reply, or the handler's answer, or the default reply; every
// request received is recorded. One reply per connection: each is sent with
// "Connection: close".
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    using Header = QPair<QByteArray, QByteArray>;

    enum class Action {
        Respond,     // send the reply (after delayMs)
        NeverAnswer, // keep the connection open and say nothing until stop()
        Close,       // close the connection at once without a byte
    };

    struct Reply
    {
        Action action = Action::Respond;
        int status = 200;
        QByteArray reason;      // empty: the usual phrase for the status
        QList<Header> headers;  // sent as given; Content-Length is added unless chunked or given
        QByteArray body;        // sent in one piece when chunks is empty
        QList<QByteArray> chunks; // non-empty: sent with Transfer-Encoding: chunked, one write each
        int chunkDelayMs = 20;  // pause between chunks, so they arrive as separate reads
        int delayMs = 0;        // pause before the status line

        static Reply json(const QByteArray& body, int status = 200);
        static Reply html(const QByteArray& body, int status = 200);
        // body as JSON, in chunks of pieceBytes, one every everyMs: a host
        // that is never silent long, yet takes long in total.
        static Reply trickle(const QByteArray& body, int pieceBytes, int everyMs);
        // repeats copies of piece, sent gzip-compressed with
        // "Content-Encoding: gzip" whatever the client asked for; a few KiB
        // on the wire can stand for hundreds of MiB.
        static Reply gzipped(const QByteArray& piece, int repeats);
        static Reply never();
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // as sent: path and query
        QList<Header> headers;
        QByteArray body;

        QByteArray path() const;
        QByteArray query() const;             // without the "?"
        QByteArray header(const QByteArray& name) const; // case-insensitive, first match
        QUrl url() const;                     // target parsed relative to http://127.0.0.1
    };

    // Called on the server thread for each request, when set; it must be
    // thread-safe with respect to whatever it captures.
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Listens on 127.0.0.1 with a port the system chooses; false when that fails.
    bool start();
    // The same over TLS with LoopbackTlsIdentity's certificate, which a
    // client must be told to trust (its authorityPem()). rawReceived() then
    // holds decrypted bytes. QNetworkAccessManager keeps the TLS settings of
    // its first connection to a host: use a fresh one after a refused handshake.
    bool startTls();
    // Closes every connection (also the unanswered ones) and joins the thread.
    void stop();

    bool isRunning() const;
    quint16 port() const;
    QByteArray hostAndPort() const; // "127.0.0.1:<port>"
    QUrl baseUrl() const;           // "http://127.0.0.1:<port>" (https after startTls)

    // Replies are taken in the order queued; when the queue is empty the
    // handler answers, or else the default reply (404 with an empty body).
    void enqueue(const Reply& reply);
    void setDefaultReply(const Reply& reply);
    void setHandler(Handler handler);

    QList<Request> requests() const;
    int requestCount() const;
    // Every byte received on every connection, in arrival order; also bytes
    // that are no HTTP at all (a TLS handshake sent to this plain server).
    QByteArray rawReceived() const;
    void clearRecords();

signals:
    // Emitted on the server thread after a request has been recorded.
    void requestReceived(int count);

private:
    friend class LoopbackHttpWorker;

    // Called by the worker on the server thread.
    Reply nextReply(const Request& request);
    void record(const Request& request);
    void recordRaw(const QByteArray& bytes);

    mutable QMutex m_mutex; // guards the script and the records below
    QQueue<Reply> m_queue;
    Reply m_defaultReply;
    Handler m_handler;
    QList<Request> m_requests;
    QByteArray m_raw;

    bool listen(bool tls);

    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<LoopbackHttpWorker> m_worker; // lives on m_thread; deleted by stop() once it has ended
    quint16 m_port = 0;
    bool m_tls = false;
};

} // namespace brevanta::test
