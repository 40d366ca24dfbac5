#pragma once

#include <QSet>
#include <QString>

// A file name in folder that neither exists there nor is in taken: name
// itself, else "base (1).suffix", "base (2).suffix", ... The chosen name is
// added to taken. Names are compared ignoring case, so an export onto a
// case-insensitive drive never overwrites either.
QString uniqueFileName(const QString& folder, const QString& name, QSet<QString>& taken);

// The name a photo is written under: its own name for a copy, else its name
// up to its last "." followed by the format in lower case.
QString exportFileName(const QString& sourceName, const QString& format, bool copy);
