#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The names and files of what the program writes for the user (exports,
// videos). A file is written under a fresh hidden name in the target folder
// and moved to its visible name only once it is whole (COutputFile), so a
// failed or stopped write never leaves a partial file under a user's name
// and never touches a file that is there.

// A file name in folder that neither exists there nor is in taken: name
// itself, else "base (1).suffix", "base (2).suffix", ... The chosen name is
// added to taken. Names are compared ignoring case, so an export onto a
// case-insensitive drive never overwrites either.
QString uniqueFileName(const QString& folder, const QString& name, QSet<QString>& taken);

// Creates a new, empty hidden file in folder whose name ends in suffix (the
// container is told by it), with the permissions the user's umask gives.
// Returns its path, or "" with *error saying why.
QString reserveHiddenFile(const QString& folder, const QString& base, const QString& suffix, QString* error);
// The same, open for writing: its descriptor, and its path in *path; -1
// with *error saying why.
int openHiddenFile(const QString& folder, const QString& base, const QString& suffix, QString* path, QString* error);

// Moves file into folder as fileName, or as its first free numbered form
// ("name (1).mp4"), never replacing a file that is there. Returns the new
// path, or "" with *error saying why.
QString moveToFreeName(const QString& file, const QString& folder, const QString& fileName, QString* error);

// Makes folder with every parent it lacks. Returns the folders it made, the
// deepest first (none when it was there), so a run that saves nothing can
// take them away again. When the folder cannot be made, *error says why (the
// list still names what was made).
QStringList makeFolder(const QString& folder, QString* error);

// Removes each of folders, deepest first, that is empty; one that holds
// anything stays, and with it every folder above it.
void removeEmptyFolders(const QStringList& folders);
