#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brevanta::test {

// Runs one of the programs that make test fixtures (ffmpeg, exiftool,
// ImageMagick, fc-match) with an argument list and waits for it. True when it
// exited normally with 0; its merged output lands in output when given.
bool runTool(const QString& program, const QStringList& args, QByteArray* output = nullptr, int timeoutMs = 60000);

// exiftool with -q, editing files in place.
bool exiftool(const QStringList& args);

// Debian's ImageMagick binary itself ("" when missing): a wrapper of the same
// name may come first on PATH.
QString imageMagick();

} // namespace brevanta::test
