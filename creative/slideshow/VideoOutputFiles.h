#pragma once

#include <QString>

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
