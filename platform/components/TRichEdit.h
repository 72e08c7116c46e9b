/*
 * Declares a viewer for RTF around a QTextEdit. Each load replaces the whole content, and
 * PlainText returns it without formatting.
 */
#pragma once

#include "TControl.h"

class QTextEdit;
class QByteArray;

// A rich-text box that shows an RTF document.
class TRichEdit : public TControl
{
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(Ctl::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    void LoadRtf(const QByteArray &rtf);
    QString PlainText() const;

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    Ctl::TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(Ctl::TScrollStyle style);
    // Returns the stored value; the editor's palette is not read back.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

private:
    QTextEdit *m_edit;
    // Both bars from the start, unlike TMemo, which begins with none; the constructor applies it.
    Ctl::TScrollStyle m_scrollBars = Ctl::TScrollStyle::ssBoth;
    TColor m_color = Colors::clWindow;
};
