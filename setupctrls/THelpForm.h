#pragma once

#include "TForm.h"

class TButton;
class TLabel;
class TRichEdit;

// The instruction window: a heading, the instruction document and a Start
// button that hides the window and opens the first highlight of the board
// image on the main window. It keeps above other windows and grows with
// the screen.
class THelpForm : public TForm
{
    Q_OBJECT

public:
    // owner: the main window, which also holds the board image.
    THelpForm(TForm *owner, const QByteArray &rtfDocument, const QSize &screenSize);

    TRichEdit *HelpRich() const { return m_helpRich; }
    TLabel *HelpLabel() const { return m_helpLabel; }
    TButton *StartButton() const { return m_startButton; }

    void StartButtonClick(QObject *sender);

    // max(1, min(screen height / 450, screen width / 800)).
    static double scaleFactor(const QSize &screenSize);
    // The client size scaled for the screen, halves rounded to even.
    static QSize scaledClientSize(const QSize &clientSize, const QSize &screenSize);

private:
    TLabel *m_helpLabel;
    TRichEdit *m_helpRich;
    TButton *m_startButton;
};
