/*
 * Declares a text control that can size itself to its caption. The setters store a value and then
 * resize, repaint or both, and the measuring in CanAutoSize and the drawing in Paint read the same
 * fields.
 */
#pragma once

#include "TControl.h"

// A text label drawn on its parent. With AutoSize on it takes the size of
// its text (keeping the width an alignment imposes).
class TLabel : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(Ctl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(Ctl::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    Ctl::TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(Ctl::TAlignment alignment);
    Ctl::TTextLayout Layout() const { return m_layout; }
    void SetLayout(Ctl::TTextLayout layout);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);

    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    void Paint(QPainter &canvas) override;
    bool AutoSizing() const override { return m_autoSize; }
    // Both arguments carry the proposed size in and the wanted size out. With word wrap on,
    // newWidth is read as the wrapping limit and left alone; newHeight is replaced in either case.
    bool CanAutoSize(int &newWidth, int &newHeight) override;
    void changeEvent(QEvent *event) override;

private:
    // Used for measuring and for painting; flags given to only one of them could make the text
    // outgrow its label.
    int textFlags() const;
    // Does nothing while AutoSize is off, so callers need not check first.
    void adjustSize();

    QString m_caption;
    Ctl::TAlignment m_alignment = Ctl::TAlignment::taLeftJustify;
    Ctl::TTextLayout m_layout = Ctl::TTextLayout::tlTop;
    bool m_autoSize = true;
    bool m_wordWrap = false;
};
