#pragma once

#include "GuideTypes.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

class TBoardHighlight;
class TBoardImage;
class TForm;
class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;

// A test window laid out like the guide's main window: a menu holding
// "&File" and "&Help", a board image with a picture, and whatever highlights
// and panels a test adds. Panels are designed to the right of the window, so
// the popups built from them never lie over the board.
class BoardWindow
{
public:
    static constexpr QSize kPictureSize{300, 200};
    static constexpr QPoint kBoardDesign{10, 10};
    static constexpr QColor kPictureColor{100, 100, 100};

    explicit BoardWindow(const QStringList &topLevelCaptions = {"&File", "&Help"});
    ~BoardWindow();
    BoardWindow(const BoardWindow &) = delete;
    BoardWindow &operator=(const BoardWindow &) = delete;

    TForm *form;
    TMainMenu *menu;
    TBoardImage *board;

    TRadioPanel *addPanel(const QString &name, const QRect &bounds, const QStringList &lines = {});
    TBoardHighlight *addHighlight(const QString &name, const QString &title, Guide::THighlightType type,
                                  const QRect &bounds, TRadioPanel *panel = nullptr);
    // A highlight with a panel of its own ("Panel" + name), designed to the
    // right of the window.
    TBoardHighlight *addHighlightWithPanel(const QString &name, const QString &title, Guide::THighlightType type,
                                           const QRect &bounds);

    // Shows the window and waits until the board and its highlights have
    // painted (so the menu entries exist); the pointer then rests on the
    // bare board.
    bool show();

    QStringList topLevelCaptions() const;
    QStringList entryCaptions(const QString &topCaption) const;
    TMenuItem *topLevel(const QString &caption) const;
    TMenuItem *entry(const QString &topCaption, const QString &caption) const;

    // Moves the pointer to a board point that no highlight covers.
    void pointToBareBoard() const;
    static void pointAt(TBoardHighlight *highlight);
    static void pointAt(TPopupForm *popup);
};

// What a pointer entering the highlight opens: its own popup, if any.
TPopupForm *openPopup(TBoardHighlight *highlight);

// A picture whose every pixel differs from its neighbours, so any shift or
// scaling shows.
QImage noisePicture(const QSize &size);
// Loads image into the board's picture through the platform's bitmap reader.
void loadPicture(TBoardImage &board, const QImage &image);

// Which of its three looks a highlight shows on screen: "idle", "hot",
// "focus", or "none" when the screen matches none of them. Repaints are
// asynchronous: compare with QTRY_COMPARE.
QString lookOf(TBoardHighlight *highlight);

// Collects the error boxes the application would show, so a test sees
// faults that the error display would otherwise swallow.
class ErrorBoxes
{
public:
    ErrorBoxes();
    ~ErrorBoxes();
    QStringList texts;
};
