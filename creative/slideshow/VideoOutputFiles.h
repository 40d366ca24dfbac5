#pragma once

#include <QString>
#include <QStringList>

// The files of a video export. The video is written under a fresh hidden
// name in the target folder and moved to its visible name only once it is
// finished, so a failed or stopped run never touches a file of the user's.

// Creates a new, empty hidden file in folder whose name ends in suffix (the
// container is told by it), with the permissions the user's umask gives.
// Returns its path, or "" with *error saying why.
QString reserveHiddenFile(const QString& folder, const QString& base, const QString& suffix, QString* error);

// Moves file into folder as fileName, or as its first free numbered form
// ("name (1).mp4", as photo export numbers), never replacing a file that is
// there. Returns the new path, or "" with *error saying why.
QString moveToFreeName(const QString& file, const QString& folder, const QString& fileName, QString* error);

// Makes folder with every parent it lacks. Returns the folders it made, the
// deepest first (none when it was there), so a run that saves nothing can
// take them away again. When the folder cannot be made, *error says why (the
// list still names what was made).
QStringList makeFolder(const QString& folder, QString* error);

// Removes each of folders, deepest first, that is empty; one that holds
// anything stays, and with it every folder above it.
void removeEmptyFolders(const QStringList& folders);
