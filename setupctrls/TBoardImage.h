#pragma once

#include "TCustomPanel.h"

#include <QPointer>

class QWindow;
class BoardScroll;

class TBoardHighlight;
class TMainMenu;
class TPicture;
Q_MOC_INCLUDE("TBoardHighlight.h")
Q_MOC_INCLUDE("TMainMenu.h")
Q_MOC_INCLUDE("TPicture.h")

// The board photograph, parent of the highlight circles. It keeps itself
// centred in its window at every paint and remembers where it stood before
// the first centring, so popups can shift the panels laid out around it.
class TBoardImage : public TCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(TBoardHighlight *First READ First WRITE SetFirst)
    Q_PROPERTY(TMainMenu *Menu READ Menu WRITE SetMenu)
    Q_PROPERTY(bool CenterOnForm READ CenterOnForm WRITE SetCenterOnForm)
    Q_PROPERTY(bool Scale READ Scale WRITE SetScale)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(TPicture *Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TBoardImage(QWidget *parent = nullptr);
    ~TBoardImage() override;

    TBoardHighlight *First() const { return m_first; }
    void SetFirst(TBoardHighlight *first) { m_first = first; }
    TMainMenu *Menu() const { return m_menu; }
    void SetMenu(TMainMenu *menu) { m_menu = menu; }
    bool CenterOnForm() const { return m_centerOnForm; }
    void SetCenterOnForm(bool center) { m_centerOnForm = center; }
    bool Scale() const { return m_scale; }
    void SetScale(bool scale);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    TPicture *Picture() const { return m_picture; }
    // Copies picture into the image's own one.
    void SetPicture(const TPicture *picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    double Aspect() const { return m_aspect; }
    int DesignLeft() const { return m_designLeft; }
    int DesignTop() const { return m_designTop; }

    // Where the picture is drawn, in client coordinates.
    QRect DrawRect() const;
    // The pure rule behind DrawRect.
    static QRect DrawRectFor(const QSize &control, const QSize &picture, bool stretch, bool center);
    // Where the image goes to be centred in a parent of that outer size.
    static QPoint CentredPosition(const QSize &parentOuter, const QSize &image);

    void PictureChanged();
    void Dispatch(TMessage &message) override;

    // Scrolls a board its window cannot hold so that area (in its own
    // coordinates) shows.
    void Reveal(const QRect &area);
    // The highlights the keyboard reaches (one per linked group), in the
    // order of their menu entries; those without one follow as they lie.
    QList<TBoardHighlight *> HighlightsInMenuOrder() const;
    // The photograph, holding one button per linked group of highlights.
    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    void Paint(QPainter &canvas) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Tab and Shift+Tab go round the highlights in menu order.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool AutoSizing() const override { return m_autoSize; }
    bool CanAutoSize(int &newWidth, int &newHeight) override;

private:
    void openFirstHighlight();
    // Takes the design position the first time, then centres the image in
    // its window; true when that moved it.
    bool centreOnForm();
    // Enters into the menu the highlights that the coming paint shows.
    void enterShownHighlights();
    // Centred in the window, or scrolled where the window cannot hold it.
    QPoint placeInWindow();

    TPicture *m_picture;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
    bool m_drawing = false;
    double m_aspect = 1.0;
    bool m_scale = true;
    TMainMenu *m_menu = nullptr;
    bool m_centerOnForm = true;
    bool m_positionSaved = false;
    TBoardHighlight *m_first = nullptr;
    int m_designLeft = 0;
    int m_designTop = 0;
    bool m_autoSize = false;
    BoardScroll *m_scroll = nullptr;
    // The window whose paints the image centres itself before.
    QPointer<QWidget> m_watchedWindow;
    QPointer<QWindow> m_watchedHandle;
};
