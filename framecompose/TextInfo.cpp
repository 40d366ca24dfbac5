/*
 * Compares two titles field by field; the times must match exactly, so the smallest difference in
 * start or duration makes two titles differ.
 */
#include "TextInfo.h"

bool TextInfo::operator==(const TextInfo& other) const
{
    return fontPath == other.fontPath && fontSize == other.fontSize
        && vertical == other.vertical && red == other.red && green == other.green
        && blue == other.blue && text == other.text && x == other.x && y == other.y
        && index == other.index && animationType == other.animationType
        && startTime == other.startTime && duration == other.duration;
}
