#pragma once

#include "slideshow/CTitleLine.h"
#include "records/SPageText.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

struct SPageStyle;

// The style of the slide title being edited, one property per value: the hub
// loads it from a title template or a saved slide, QML edits it, and the hub
// writes it back into a copy of the template when the slide is saved. Text
// and picture coordinates are in the 1920-wide design space.
class CTextStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int family READ family WRITE setFamily NOTIFY familyChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int fontSizeIndex READ fontSizeIndex WRITE setFontSizeIndex NOTIFY fontSizeIndexChanged)
    Q_PROPERTY(float opacityIndex READ opacityIndex WRITE setOpacityIndex NOTIFY opacityIndexChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY boldChanged)
    Q_PROPERTY(bool italic READ italic WRITE setItalic NOTIFY italicChanged)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline NOTIFY underlineChanged)
    Q_PROPERTY(Align align READ align WRITE setAlign NOTIFY alignChanged)
    Q_PROPERTY(int textX READ textX WRITE setTextX NOTIFY textXChanged)
    Q_PROPERTY(int textY READ textY WRITE setTextY NOTIFY textYChanged)
    Q_PROPERTY(QString picUrl READ picUrl WRITE setPicUrl NOTIFY picUrlChanged)
    Q_PROPERTY(int picX READ picX WRITE setPicX NOTIFY picXChanged)
    Q_PROPERTY(int picY READ picY WRITE setPicY NOTIFY picYChanged)
    Q_PROPERTY(int picW READ picW WRITE setPicW NOTIFY picWChanged)
    Q_PROPERTY(int picH READ picH WRITE setPicH NOTIFY picHChanged)
    // The template line's animation kind: it decides what (textX, textY)
    // anchors, so the canvas shows the title where the video draws it.
    Q_PROPERTY(int motionStyle READ motionStyle NOTIFY motionStyleChanged)
    // The line as the video draws it once its animation has finished: its
    // box in the design space and its glyphs, drawn by the composer's own
    // renderer, so the canvas shows what the video will.
    Q_PROPERTY(QRect lineBox READ lineBox NOTIFY lineChanged)
    Q_PROPERTY(QImage linePicture READ linePicture NOTIFY lineChanged)
    // The title's picture cut to its mask, as the video lays its clip over
    // the photo.
    Q_PROPERTY(QImage titlePicture READ titlePicture NOTIFY titlePictureChanged)

public:
    enum Align { LeftAlign = 0, CenterAlign = 1, RightAlign = 2 };
    Q_ENUM(Align)

    // Covers Latin and CJK titles alike (fonts-noto-cjk); without it the
    // first installed family that covers Chinese is the default.
    static QString defaultFamily() { return QStringLiteral("Noto Sans CJK SC"); }

    explicit CTextStyle(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& value);
    int family() const { return m_family; }
    void setFamily(int value);
    QString color() const { return m_color; }
    void setColor(const QString& value);
    int fontSizeIndex() const { return m_fontSizeIndex; }
    void setFontSizeIndex(int value);
    float opacityIndex() const { return m_opacityIndex; }
    void setOpacityIndex(float value);
    bool bold() const { return m_bold; }
    void setBold(bool value);
    bool italic() const { return m_italic; }
    void setItalic(bool value);
    bool underline() const { return m_underline; }
    void setUnderline(bool value);
    Align align() const { return m_align; }
    void setAlign(Align value);
    int textX() const { return m_textX; }
    void setTextX(int value);
    int textY() const { return m_textY; }
    void setTextY(int value);
    QString picUrl() const { return m_picUrl; }
    void setPicUrl(const QString& value);
    int picX() const { return m_picX; }
    void setPicX(int value);
    int picY() const { return m_picY; }
    void setPicY(int value);
    int picW() const { return m_picW; }
    void setPicW(int value);
    int picH() const { return m_picH; }
    void setPicH(int value);
    int motionStyle() const { return m_motionStyle; }
    QRect lineBox() const { return shownLine().box; }
    QImage linePicture() const { return shownLine().picture; }
    QImage titlePicture() const;
    // The anchor (textX, textY) of the line whose box has its top left at
    // (left, top), moved as little as needed for the box to lie in the frame.
    Q_INVOKABLE QPoint anchorFor(int left, int top) const;

    Q_INVOKABLE void toggleBold() { setBold(!m_bold); }
    Q_INVOKABLE void toggleItalic() { setItalic(!m_italic); }
    Q_INVOKABLE void toggleUnderline() { setUnderline(!m_underline); }
    Q_INVOKABLE int fontSize() const { return fontSize(m_fontSizeIndex); }
    Q_INVOKABLE int fontSize(int index) const;
    Q_INVOKABLE QString getFamily() const { return getFamily(m_family); }
    Q_INVOKABLE QString getFamily(int index) const;
    Q_INVOKABLE float getOpacity() const { return m_opacityIndex; }
    Q_INVOKABLE float getOpacity(int) const { return m_opacityIndex; }
    Q_INVOKABLE QStringList familyList() const { return m_familyList; }
    Q_INVOKABLE QStringList fontSizeList() const { return m_fontSizeList; }
    Q_INVOKABLE QStringList opacityList() const { return m_opacityList; }

    // Shows title (a template or a saved slide title with exactly one line).
    void loadFromTitle(const SPageStyle* title);
    // Writes the style into copy and returns it; the line gets the font file
    // of the chosen family in this weight and slant, and the family itself.
    SPageStyle* fillTitle(SPageStyle* copy) const;

signals:
    void textChanged();
    void familyChanged();
    void colorChanged();
    void fontSizeIndexChanged();
    void opacityIndexChanged();
    void boldChanged();
    void italicChanged();
    void underlineChanged();
    void alignChanged();
    void textXChanged();
    void textYChanged();
    void picUrlChanged();
    void picXChanged();
    void picYChanged();
    void picWChanged();
    void picHChanged();
    void motionStyleChanged();
    void lineChanged();
    void titlePictureChanged();
    // After any of the value signals above: some value of the style changed.
    void styleChanged();

private:
    template<typename T>
    void assign(T& member, const T& value, void (CTextStyle::*changed)());
    // The slide's line as fillTitle writes it.
    SPageText line() const;
    // The values the user sets, written into a line.
    void writeLine(SPageText& line) const;
    const CTitleLine::SPicture& shownLine() const;
    // Many values change at once when a title is loaded: the line is drawn
    // again when next read, and QML hears of it once.
    void lineMayHaveChanged();

    int m_fontSizeIndex = 5; // the size "13"
    float m_opacityIndex = 1.0f;
    bool m_bold = true;
    bool m_italic = false;
    bool m_underline = false;
    Align m_align = LeftAlign;
    QString m_text = QStringLiteral("Brevanta");
    int m_family = -1;
    QString m_color = QStringLiteral("white");
    int m_textX = 0;
    int m_textY = 0;
    QString m_picUrl;
    int m_picX = 0;
    int m_picY = 0;
    int m_picW = 0;
    int m_picH = 0;
    int m_motionStyle = 0;
    QString m_templateFont; // the template's own font file
    QString m_maskPath;     // the template's mask: a picture or a clip
    mutable std::optional<CTitleLine::SPicture> m_line;
    mutable std::optional<QImage> m_titlePicture;
    bool m_lineSignalDue = false;
    QStringList m_familyList;
    QStringList m_fontSizeList;
    QStringList m_opacityList;
};
