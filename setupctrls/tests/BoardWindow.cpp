/*
 * Builds the window that the board tests share and drives it as a user would. The constructor sets
 * up the form, the menu and a board holding a plain picture; a test then adds its highlights and
 * panels and calls show(), which waits until the highlights have drawn themselves. After that the
 * test moves the pointer or sends the enter message, reads menu entries by caption, and asks
 * lookOf() which look the screen holds. ErrorBoxes stands apart: it takes over the application's
 * box handler while it lives.
 */
#include "BoardWindow.h"

#include "Messages.h"
#include "SystemDialogs.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QBuffer>
#include <QCursor>
#include <QScreen>
#include <QRandomGenerator>
#include <QTest>

// The seed is fixed, so two calls with the same size give equal images and a failed comparison
// repeats on the next run.
QImage noisePicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(42);
    // Values are used up row by row, so a picture of another width is not a crop of this one. The
    // alpha byte is forced to FF to keep the pixels opaque.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
    return image;
}

// Goes through an encoded BMP in memory instead of handing over the pixels, so the real loading
// path runs. BMP loses nothing, which lets tests compare the drawn pixels with image exactly.
void loadPicture(TBoardImage &board, const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    board.Picture()->LoadFromData(data, "test picture");
}

// The initialisers run in the order the header declares the members: form must come first because
// menu and board are built on it.
BoardWindow::BoardWindow(const QStringList &topLevelCaptions)
    : form(new TForm), menu(new TMainMenu(form)), board(new TBoardImage(form->ClientArea()))
{
    form->setObjectName("TestForm");
    form->SetCaption("Board guide test");
    form->SetBounds(20, 20, 420, 340);
    for (const QString &caption : topLevelCaptions) {
        auto *item = new TMenuItem(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    form->SetMenu(menu);

    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(kPictureColor);
    board->setObjectName("BoardImage1");
    loadPicture(*board, picture);
    // Just the position is set; the size comes from the picture loaded above, because a new board
    // sizes itself to its picture.
    board->SetLeft(kBoardDesign.x());
    board->SetTop(kBoardDesign.y());
    board->SetMenu(menu);
}

// Menu, board, panels and highlights were all created under form, so deleting it ends them too.
// Pointers a test got from the add functions must not be used afterwards.
BoardWindow::~BoardWindow() { delete form; }

TRadioPanel *BoardWindow::addPanel(const QString &name, const QRect &bounds, const QStringList &lines)
{
    auto *panel = new TRadioPanel(form->ClientArea());
    panel->setObjectName(name);
    panel->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    panel->SetLines(lines);
    return panel;
}

// The highlight is a child of the board, so bounds count from the board's corner, not the
// window's. show() relies on this parentage to find the highlights it waits for.
TBoardHighlight *BoardWindow::addHighlight(const QString &name, const QString &title, Guide::THighlightType type,
                                           const QRect &bounds, TRadioPanel *panel)
{
    auto *highlight = new TBoardHighlight(board);
    highlight->setObjectName(name);
    highlight->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    highlight->SetTitle(title);
    highlight->SetHighlightType(type);
    highlight->SetRadioPanel(panel);
    return highlight;
}

// The form is 420 wide and the panel starts at x = 440, beyond its right edge. Name "H" gives the
// panel "PanelH".
TBoardHighlight *BoardWindow::addHighlightWithPanel(const QString &name, const QString &title,
                                                    Guide::THighlightType type, const QRect &bounds)
{
    return addHighlight(name, title, type, bounds, addPanel("Panel" + name, QRect(440, 10, 200, 60)));
}

// Returns false when the window is not exposed or a highlight has not painted within Qt's default
// wait. Add highlights before calling it, or their first paint is not waited for.
bool BoardWindow::show()
{
    // A pointer left over a spot where a highlight appears would enter it
    // before the test begins.
    QCursor::setPos(form->screen()->geometry().bottomRight());
    form->Show();
    if (!QTest::qWaitForWindowExposed(form))
        return false;
    // The first paint of every highlight builds its looks.
    const bool painted = QTest::qWaitFor([this] {
        // An idle image that is still null marks a highlight that has not painted yet. Without
        // highlights the wait ends at once.
        for (TBoardHighlight *h : board->findChildren<TBoardHighlight *>(Qt::FindDirectChildrenOnly))
            if (h->IdleImage().isNull())
                return false;
        return true;
    });
    // Runs even after a failed wait, so the pointer does not stay in the screen corner.
    pointToBareBoard();
    return painted;
}

// Read from the live menu, so top-level items added after construction, such as "&Settings", are
// listed too.
QStringList BoardWindow::topLevelCaptions() const
{
    QStringList captions;
    for (int i = 0; i < menu->Items()->Count(); ++i)
        captions << menu->Items()->Items(i)->Caption();
    return captions;
}

// Captions must match exactly, ampersand included: "File" does not find "&File". The first match
// wins; null means there is none.
TMenuItem *BoardWindow::topLevel(const QString &caption) const
{
    for (int i = 0; i < menu->Items()->Count(); ++i)
        if (menu->Items()->Items(i)->Caption() == caption)
            return menu->Items()->Items(i);
    return nullptr;
}

// An empty list can mean either a missing top-level item or one without entries.
QStringList BoardWindow::entryCaptions(const QString &topCaption) const
{
    QStringList captions;
    if (const TMenuItem *top = topLevel(topCaption))
        for (int i = 0; i < top->Count(); ++i)
            captions << top->Items(i)->Caption();
    return captions;
}

TMenuItem *BoardWindow::entry(const QString &topCaption, const QString &caption) const
{
    if (const TMenuItem *top = topLevel(topCaption))
        for (int i = 0; i < top->Count(); ++i)
            if (top->Items(i)->Caption() == caption)
                return top->Items(i);
    return nullptr;
}

// For the 300 x 200 picture this is (295, 195); a test must keep its highlights away from that
// corner.
void BoardWindow::pointToBareBoard() const { QTest::mouseMove(board, QPoint(board->Width() - 5, board->Height() - 5)); }

void BoardWindow::pointAt(TBoardHighlight *highlight) { QTest::mouseMove(highlight, highlight->rect().center()); }

void BoardWindow::pointAt(TPopupForm *popup) { QTest::mouseMove(popup, QPoint(popup->width() / 2, 5)); }

// Sends the enter message straight to the highlight, so the result does not depend on where the
// pointer is.
TPopupForm *openPopup(TBoardHighlight *highlight)
{
    Messages::send(highlight, Messages::CM_MOUSEENTER);
    return highlight->Popup();
}

QString lookOf(TBoardHighlight *highlight)
{
    // What the screen holds, so a state change that forgets to repaint shows.
    QWidget *window = highlight->window();
    // The grab covers the whole window, so the highlight's place is needed in window coordinates.
    const QRect area(highlight->mapTo(window, QPoint(0, 0)), highlight->size());
    const QImage shown =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(area);
    // Images are compared pixel by pixel, and the first match decides: if two looks were drawn
    // alike, "focus" would win over "hot", and "hot" over "idle".
    if (shown == highlight->FocusImage())
        return "focus";
    if (shown == highlight->HotImage())
        return "hot";
    if (shown == highlight->IdleImage())
        return "idle";
    return "none";
}

// The handler keeps a pointer to this object and answers Ok, so the code that raised the box
// carries on without waiting for a user.
ErrorBoxes::ErrorBoxes()
{
    SystemDialogs::setBoxHandler([this](const SystemDialogs::Request &request) {
        texts << request.text;
        return SystemDialogs::Answer::Ok;
    });
}

// Without this the handler would write to a destroyed list. A handler installed earlier is not put
// back.
ErrorBoxes::~ErrorBoxes() { SystemDialogs::setBoxHandler({}); }
