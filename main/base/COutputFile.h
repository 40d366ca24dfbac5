#pragma once

#include <QByteArray>
#include <QString>

// One file written for the user (an exported photo): its bytes go into a
// fresh hidden file in the target folder, every write checked, and commit()
// gives it its visible name only when all of them went in, never replacing
// a file that is there. The first failure is kept as the system's reason
// ("No space left on device", "File too large": the error of the write that
// came up short), and a file not committed is removed when the object goes,
// so a failure leaves nothing in the folder.
class COutputFile
{
public:
    // fileName is the name wanted in folder; its suffix ends the hidden name too.
    COutputFile(const QString& folder, const QString& fileName);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // False once anything failed (the file could not be made, a write came
    // up short); a later write then does nothing.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // Closes the file and moves it to its name, or the first free numbered
    // form of it ("name (1).png"). The path it got, or "" with errorString().
    QString commit();

    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    bool fail(int code);
    void drop();

    QString m_folder;
    QString m_fileName;
    QString m_hidden;
    int m_fd = -1;
    QString m_error;
};
