/*
 * Compares variants whose types may differ. Both public comparisons try numbers first, through
 * isNumber() and compareNumbers(); valuesEqual() then falls back to QVariant equality, while
 * compareValues() goes on to dates and times and finally to text.
 */
#include "VariantCompare.h"

#include <QDateTime>

namespace sortfilter {

bool isNumber(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Bool counts as whole here, so true compares equal to 1.
static bool isWholeNumber(const QVariant& value)
{
    const int type = value.userType();
    return isNumber(value) && type != QMetaType::Double && type != QMetaType::Float;
}

static int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

static int compareNumbers(const QVariant& left, const QVariant& right)
{
    // Whole numbers compare exactly; doubles lose precision above 2^53.
    if (isWholeNumber(left) && isWholeNumber(right)) {
        const qlonglong l = left.toLongLong();
        const qlonglong r = right.toLongLong();
        return l < r ? -1 : (r < l ? 1 : 0);
    }
    // With a floating-point value on either side both become doubles: 3 and 3.5 give -0.5, hence
    // -1.
    return sign(left.toDouble() - right.toDouble());
}

static bool isTime(const QVariant& value)
{
    const int type = value.userType();
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

bool valuesEqual(const QVariant& left, const QVariant& right)
{
    if (isNumber(left) && isNumber(right))
        return compareNumbers(left, right) == 0;
    return left == right;
}

int compareValues(const QVariant& left, const QVariant& right, Qt::CaseSensitivity cs)
{
    // The validity flags give the order: invalid against valid is 0 - 1 = -1, and two invalid
    // values tie at 0.
    if (!left.isValid() || !right.isValid())
        return int(left.isValid()) - int(right.isValid());
    if (isNumber(left) && isNumber(right))
        return compareNumbers(left, right);
    // Both sides must have the same type; a QDate against a QDateTime is compared as text below.
    if (isTime(left) && isTime(right) && left.userType() == right.userType()) {
        if (left.userType() == QMetaType::QDate)
            return left.toDate() < right.toDate() ? -1 : (right.toDate() < left.toDate() ? 1 : 0);
        if (left.userType() == QMetaType::QTime)
            return left.toTime() < right.toTime() ? -1 : (right.toTime() < left.toTime() ? 1 : 0);
        return left.toDateTime() < right.toDateTime() ? -1 : (right.toDateTime() < left.toDateTime() ? 1 : 0);
    }
    // A number against a text also ends here, so the int 10 sorts before the text "9".
    return QString::compare(left.toString(), right.toString(), cs);
}

} // namespace sortfilter
