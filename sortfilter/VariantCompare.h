#pragma once

#include <QVariant>

namespace sortfilter {

// Role values arrive as whatever the source model returns (int, qint64,
// double, bool, QString, ...); QML hands numbers over as int or double.
// These compare across those types the way a user would expect.
bool isNumber(const QVariant& value);

// Numbers by value, everything else by QVariant equality.
bool valuesEqual(const QVariant& left, const QVariant& right);

// Negative, zero or positive. Numbers by value, date/time by time, the rest
// as text with the given case sensitivity. An invalid value sorts first.
int compareValues(const QVariant& left, const QVariant& right, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace sortfilter
