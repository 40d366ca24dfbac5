#include "HarnwickFileName.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

const int kMaxNameBytes = 255;
const int kMaxSuffixChars = 16;

bool unsafeChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
        return true;
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
        return true;
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

// The extension with its dot, or empty; a leading dot does not start one.
int suffixStart(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot > kMaxSuffixChars + 1)
        return -1;
    return dot;
}

QString cutToBytes(QString stem, int maxBytes)
{
    while (!stem.isEmpty() && stem.toUtf8().size() > maxBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.at(stem.size() - 1).isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

// Empty, ".", "..", "-" and the like name nothing.
bool onlyDotsAndDashes(const QString& name)
{
    for (QChar c : name) {
        if (c != QLatin1Char('.') && c != QLatin1Char('-') && !c.isSpace())
            return false;
    }
    return true;
}

QString fitLength(const QString& stem, const QString& suffix)
{
    const int room = kMaxNameBytes - suffix.toUtf8().size();
    return cutToBytes(stem, room) + suffix;
}

} // namespace

QString HarnwickFileName::safeName(const QString& deviceName)
{
    const int cut = qMax(deviceName.lastIndexOf(QLatin1Char('/')),
                         deviceName.lastIndexOf(QLatin1Char('\\')));
    QString name = deviceName.mid(cut + 1);
    if (onlyDotsAndDashes(name))
        return QStringLiteral("unnamed");
    for (QChar& c : name) {
        if (unsafeChar(c))
            c = QLatin1Char('_');
    }
    name = name.trimmed();
    // A leading "-" reads as an option to programs, a leading "." hides the file.
    for (QChar& c : name) {
        if (c != QLatin1Char('-') && c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    const int dot = suffixStart(name);
    if (dot < 0)
        return fitLength(name, QString());
    return fitLength(name.left(dot), name.mid(dot));
}

QString HarnwickFileName::numbered(const QString& safe, int n)
{
    if (n <= 0)
        return safe;
    const int dot = suffixStart(safe);
    const QString stem = dot < 0 ? safe : safe.left(dot);
    const QString suffix = dot < 0 ? QString() : safe.mid(dot);
    return fitLength(stem, QStringLiteral(" (%1)").arg(n) + suffix);
}

QString HarnwickFileName::thumbnailName(const QString& deviceName, const QString& id,
                                        const QString& suffix)
{
    const QString safe = safeName(deviceName);
    const int dot = suffixStart(safe);
    const QString stem = dot < 0 ? safe : safe.left(dot);
    QString ext = suffix.isEmpty() ? (dot < 0 ? QString() : safe.mid(dot + 1)) : suffix;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
    const QString tail = QLatin1Char('-') + digest + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    return fitLength(stem, tail);
}

bool HarnwickFileName::splitId(const QString& id, QString* folder, QString* name)
{
    if (!id.startsWith(QLatin1Char('/')) || id.contains(QChar(0)))
        return false;
    const QStringList parts = id.mid(1).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    const int slash = id.lastIndexOf(QLatin1Char('/'));
    *folder = slash == 0 ? QStringLiteral("/") : id.left(slash);
    *name = id.mid(slash + 1);
    return true;
}
