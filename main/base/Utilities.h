#pragma once

#include <QString>
#include <QUrl>

// Small free functions that several parts of the program share.

// True when a and b differ by at most 1e-6 (single precision).
bool fuzzyEqual(float a, float b);

// The one pair that turns QML file URLs into local paths and back. A text that
// starts with "file://" is read as a URL (percent-decoded by QUrl); any other
// text is already a path and comes back unchanged.
QString stripFileScheme(const QString& text);
QString toFileUrl(const QString& localPath);
// The same for a url value (file dialogs, drops): a file URL gives its local
// path, a URL without a scheme its path as it stands, any other URL "".
QString stripFileScheme(const QUrl& url);

// Makes sure a folder exists and returns the folder to use: path itself, else
// the temporary folder under the configuration folder, else "" (no folder).
QString ensureDir(const QString& path);
// Makes path and every missing folder above it. "" when the folder exists
// afterwards, else why not, naming the folder that failed (for the user):
// "/media/card/DCIM: Permission denied", "/home/a/out is a file, not a folder".
QString makeFolders(const QString& path);

// Shows a file in the desktop's file manager with the file selected, or opens
// its folder when no file manager answers; false when path does not exist.
// Returns at once: the file manager is asked asynchronously.
bool showInExplorer(const QString& path);
bool desktopOpenUrl(const QString& url);
int currentPid();

// Fixed output sizes of slideshow videos.
constexpr int aspectWidth() { return 16; }
constexpr int aspectHeight() { return 9; }
constexpr int videoWidth() { return 1280; }
constexpr int videoHeight() { return videoWidth() * aspectHeight() / aspectWidth(); }
