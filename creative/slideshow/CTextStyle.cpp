#include "slideshow/CTextStyle.h"

#include "base/Utilities.h"
#include "slideshow/CFontResolver.h"
#include "records/SPageStyle.h"

#include <QFontDatabase>

CTextStyle::CTextStyle(QObject* parent)
    : QObject(parent)
    , m_familyList(QFontDatabase().families())
{
    for (int size = 8; size <= 299; ++size)
        m_fontSizeList.append(QString::number(size));
    m_family = m_familyList.indexOf(defaultFamily());
    // Without it, any installed family that covers Chinese.
    if (m_family < 0)
        m_family = m_familyList.indexOf(QFontDatabase().families(QFontDatabase::SimplifiedChinese).value(0));
}

template<typename T>
void CTextStyle::assign(T& member, const T& value, void (CTextStyle::*changed)())
{
    if (member == value)
        return;
    member = value;
    emit(this->*changed)();
    emit styleChanged();
}

void CTextStyle::setText(const QString& value) { assign(m_text, value, &CTextStyle::textChanged); }
void CTextStyle::setFamily(int value) { assign(m_family, value, &CTextStyle::familyChanged); }
void CTextStyle::setColor(const QString& value) { assign(m_color, value, &CTextStyle::colorChanged); }
void CTextStyle::setFontSizeIndex(int value) { assign(m_fontSizeIndex, value, &CTextStyle::fontSizeIndexChanged); }
void CTextStyle::setOpacityIndex(float value) { assign(m_opacityIndex, value, &CTextStyle::opacityIndexChanged); }
void CTextStyle::setBold(bool value) { assign(m_bold, value, &CTextStyle::boldChanged); }
void CTextStyle::setItalic(bool value) { assign(m_italic, value, &CTextStyle::italicChanged); }
void CTextStyle::setUnderline(bool value) { assign(m_underline, value, &CTextStyle::underlineChanged); }
void CTextStyle::setAlign(Align value) { assign(m_align, value, &CTextStyle::alignChanged); }
void CTextStyle::setTextX(int value) { assign(m_textX, value, &CTextStyle::textXChanged); }
void CTextStyle::setTextY(int value) { assign(m_textY, value, &CTextStyle::textYChanged); }
void CTextStyle::setPicUrl(const QString& value) { assign(m_picUrl, value, &CTextStyle::picUrlChanged); }
void CTextStyle::setPicX(int value) { assign(m_picX, value, &CTextStyle::picXChanged); }
void CTextStyle::setPicY(int value) { assign(m_picY, value, &CTextStyle::picYChanged); }
void CTextStyle::setPicW(int value) { assign(m_picW, value, &CTextStyle::picWChanged); }
void CTextStyle::setPicH(int value) { assign(m_picH, value, &CTextStyle::picHChanged); }

int CTextStyle::fontSize(int index) const
{
    index = qMax(0, index);
    return index < m_fontSizeList.size() ? m_fontSizeList.at(index).toInt() : 0;
}

QString CTextStyle::getFamily(int index) const
{
    index = qMax(0, index);
    return index < m_familyList.size() ? m_familyList.at(index) : QString();
}

void CTextStyle::loadFromTitle(const SPageStyle* title)
{
    if (!title || title->texts.size() != 1 || !title->texts.first())
        return;
    const SPageText& line = *title->texts.first();
    setText(line.text);
    // A template names a font file, a saved title also the family chosen.
    const QString family = line.family.isEmpty() ? CFontResolver::familyOfFile(line.font) : line.family;
    setFamily(m_familyList.indexOf(family));
    setFontSizeIndex(m_fontSizeList.indexOf(QString::number(line.fontSize)));
    setOpacityIndex(line.opacity);
    setBold(line.bold);
    setItalic(line.italic);
    setUnderline(line.underline);
    setColor(line.color);
    setAlign(static_cast<Align>(line.align));
    setTextX(line.x);
    setTextY(line.y);
    setPicUrl(title->pic.isEmpty() ? QString() : toFileUrl(title->pic));
    setPicX(title->maskX);
    setPicY(title->maskY);
    setPicW(title->maskWidth);
    setPicH(title->maskHeight);
    assign(m_motionStyle, line.motionStyle, &CTextStyle::motionStyleChanged);
}

SPageStyle* CTextStyle::fillTitle(SPageStyle* copy) const
{
    if (!copy)
        return nullptr;
    copy->pic = stripFileScheme(m_picUrl);
    copy->maskX = m_picX;
    copy->maskY = m_picY;
    copy->maskWidth = m_picW;
    copy->maskHeight = m_picH;
    if (copy->texts.size() != 1 || !copy->texts.first())
        return copy;
    SPageText& line = *copy->texts.first();
    line.text = m_text;
    const QString family = getFamily();
    const QString file = CFontResolver::fileForFamily(family, m_bold, m_italic);
    // Without an answer the template's own font file stays.
    if (!file.isEmpty()) {
        line.family = family;
        line.font = file;
    }
    line.fontSize = fontSize();
    line.opacity = m_opacityIndex;
    line.bold = m_bold;
    line.italic = m_italic;
    line.underline = m_underline;
    line.color = m_color;
    line.x = m_textX;
    line.y = m_textY;
    line.align = m_align;
    return copy;
}
