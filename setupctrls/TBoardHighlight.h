#pragma once

#include "GuideTypes.h"
#include "TControl.h"
#include "TForm.h"

#include <QImage>

class TBoardImage;
struct HighlightStyle;
class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;
Q_MOC_INCLUDE("TRadioPanel.h")

// A translucent tinted circle over one part of the board photograph. It
// lights while the pointer is on it, opens its popup, pins it on a click,
// and enters itself into the main menu when it is first painted. Highlights on one
// board image with the same Title and HighlightType are linked: they act as
// one hot spot and share one popup and one menu entry.
class TBoardHighlight : public TControl
{
    Q_OBJECT
    Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE SetCreatePopup)
    Q_PROPERTY(Guide::THighlightType HighlightType READ HighlightType WRITE SetHighlightType)
    Q_PROPERTY(TRadioPanel *RadioPanel READ RadioPanel WRITE SetRadioPanel)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    explicit TBoardHighlight(QWidget *parent = nullptr);
    ~TBoardHighlight() override;

    bool CreatePopup() const { return m_createPopup; }
    void SetCreatePopup(bool create) { m_createPopup = create; }
    Guide::THighlightType HighlightType() const { return m_highlightType; }
    void SetHighlightType(Guide::THighlightType type);
    TRadioPanel *RadioPanel() const { return m_radioPanel; }
    void SetRadioPanel(TRadioPanel *panel);
    QString Title() const { return m_title; }
    void SetTitle(const QString &title);
    QString DisplayTitle() const { return m_displayTitle; }
    QString IdentTitle() const { return m_identTitle; }

    bool Lit() const { return m_lit; }
    bool Pinned() const { return m_pinned; }
    bool PopupActive() const { return m_popupActive; }
    TPopupForm *Popup() const { return m_popup; }
    TMainMenu *BoardMenu() const { return m_boardMenu; }
    const QImage &IdleImage() const { return m_idleImage; }
    const QImage &HotImage() const;
    const QImage &FocusImage() const;

    // The look painted for a state: focus when lit and active, hot when
    // one of them, idle otherwise.
    const QImage &CurrentImage() const;

    void MouseEnter(TMessage &message) override;
    void MouseLeave(TMessage &message) override;
    void Click() override;

    void PinPopup();
    void PinAndFocus();
    // Opens and pins the popup as a click on the circle does after the
    // pointer came onto it: for the keyboard, assistive tools and the
    // board image's first highlight.
    void OpenAndPin();
    // Closes the group's popup and gives the focus back to the group's
    // circle, as Esc does.
    void CloseFromKey();
    // The one highlight of a linked group that the keyboard and assistive
    // tools reach: the one that entered the group into the menu.
    bool GroupLead() const { return m_groupLead; }
    TBoardHighlight *Lead();
    void SetPopupActive(bool active, bool passOn);
    void PopupClosed(QObject *sender, TCloseAction &action);
    void Unlight();

    void ShowPopup();
    void PreviousClick(QObject *sender);
    void NextClick(QObject *sender);
    void DoneClick(QObject *sender);

    // Enters the highlight into its board's menu, once: at its first paint,
    // or just before it when the board sees its window about to paint.
    void EnterMenu();
    bool MenuEntered() const { return m_menuEntered; }
    void AddMenuEntry();
    void CheckMenuEntry(bool checked);
    void MenuEntryClick(QObject *sender);

    // The board image this highlight sits on, recognised by class name only.
    TBoardImage *BoardImage() const;
    // Highlights on the same board image with the same Title and type.
    QList<TBoardHighlight *> Linked(bool includeSelf) const;
    bool IsLinkedTo(const TBoardHighlight *other) const;

    // A button named by title and kind whose press opens and pins the popup.
    QAccessibleInterface *CreateAccessible(QWidget *target) override;
    // "Power Selection Jumper, setting"
    QString AccessibleText() const;

protected:
    void Paint(QPainter &canvas) override;
    // Enter or Space opens and pins the popup, Esc closes it.
    void keyPressEvent(QKeyEvent *event) override;
    // A circle the keyboard moves the focus to scrolls into view.
    void focusInEvent(QFocusEvent *event) override;

private:
    void buildImages();
    QImage tintedLook(float strength, bool whiteCore) const;
    // The pixels of the window the control covers on the screen.
    QRect screenPixels() const;
    QImage backgroundUnder() const;
    void buildPopup();
    void walk(int step);
    TMenuItem *menuEntry() const;
    TForm *groupPopup() const;

    // What lay under the highlight and its kind at its first paint; the
    // looks are tinted from them, the hot and focus ones when first wanted.
    QImage m_background;
    const HighlightStyle *m_lookStyle = nullptr;
    QImage m_idleImage;
    mutable QImage m_focusImage;
    mutable QImage m_hotImage;
    Guide::THighlightType m_highlightType = Guide::THighlightType::htOptions;
    bool m_lit = false;
    TPopupForm *m_popup = nullptr;
    QString m_title;
    QString m_displayTitle;
    QString m_identTitle;
    TMainMenu *m_boardMenu = nullptr;
    bool m_imagesBuilt = false;
    bool m_menuEntered = false;
    bool m_createPopup = true;
    bool m_pinned = false;
    TRadioPanel *m_radioPanel = nullptr;
    bool m_popupActive = false;
    bool m_groupLead = false;
};
