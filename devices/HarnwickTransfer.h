#pragma once

#include <QString>

class HarnwickCamera;

// Copies one device object into a local folder: the data goes to a hidden
// temporary file in that folder first and gets its final name only when it
// is complete, so a transfer that fails half-way leaves nothing behind.
class HarnwickTransfer
{
public:
    HarnwickTransfer(HarnwickCamera& camera, const QString& deviceFolder, const QString& deviceName);

    // The file under a name that no existing file has ("IMG_0001 (1).JPG").
    bool copyFile(const QString& targetFolder, const QString& safeName);
    // The thumbnail under thumbnailName(suffix of its type); the library's
    // own earlier thumbnail of the same object is replaced.
    bool copyThumbnail(const QString& targetFolder, const QString& displayName, const QString& id);

    QString localPath() const { return m_localPath; }
    QString error() const { return m_error; }

private:
    bool download(const QString& targetFolder, bool preview);
    bool commitNew(const QString& targetFolder, const QString& safeName);
    bool commitReplacing(const QString& target);

    HarnwickCamera& m_camera;
    QString m_deviceFolder;
    QString m_deviceName;
    QString m_tempPath;
    QString m_mimeType;
    QString m_localPath;
    QString m_error;
};
