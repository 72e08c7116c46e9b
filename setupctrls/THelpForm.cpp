/*
 * Builds the instruction window at a small design size, fits and anchors its controls, then
 * enlarges the client area by a factor taken from the screen. Pressing Start hides the window and
 * sends a message to the board image found on the owning form. The scaling functions are static
 * and depend on their arguments alone.
 */
#include "THelpForm.h"

#include "ClientFit.h"
#include "Numeric.h"
#include "SupporterTexts.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TLabel.h"
#include "TRichEdit.h"
#include "TabOrder.h"

using Ctl::TAnchorKind;

THelpForm::THelpForm(TForm *owner, const QByteArray &rtfDocument, const QSize &screenSize)
    : TForm(owner), m_helpLabel(new TLabel(ClientArea())), m_helpRich(new TRichEdit(ClientArea())),
      m_startButton(new TButton(ClientArea()))
{
    setObjectName(QStringLiteral("HelpForm"));
    SetCaption(SupporterTexts::helpCaption());
    SetFormStyle(Ctl::TFormStyle::fsStayOnTop);
    SetPosition(Ctl::TPosition::poMainFormCenter);

    m_helpLabel->setObjectName(QStringLiteral("HelpLabel"));
    m_helpLabel->SetAlign(Ctl::TAlign::alTop);
    m_helpLabel->SetAlignment(Ctl::TAlignment::taCenter);
    m_helpLabel->SetCaption(SupporterTexts::helpHeading());
    m_helpLabel->SetFontName(QStringLiteral("Verdana"));
    m_helpLabel->SetFontSize(12);
    m_helpLabel->SetFontStyle(Ctl::TFontStyle::fsBold);

    m_helpRich->setObjectName(QStringLiteral("HelpRich"));
    m_helpRich->SetBounds(0, 24, 305, 73);
    m_helpRich->SetReadOnly(true);
    m_helpRich->SetScrollBars(Ctl::TScrollStyle::ssVertical);
    m_helpRich->SetColor(TColor::FromRgb(221, 221, 221));
    m_helpRich->LoadRtf(rtfDocument);

    m_startButton->setObjectName(QStringLiteral("StartButton"));
    m_startButton->SetDefault(true);
    m_startButton->SetCancel(true);
    m_startButton->SetBounds(m_startButton->Left(), 105, 173, 25);
    m_startButton->SetCaption(SupporterTexts::startCaption());
    m_startButton->SetTabOrder(0);
    m_startButton->SetOnClick([this](QObject *sender) { StartButtonClick(sender); });

    SetClientWidth(m_helpRich->Width());
    ClientFit::fitToControls(*this);
    // Adds 8 pixels of height, as much as separates the document's end (24 + 73 = 97) from Start's
    // top at 105.
    SetClientHeight(ClientHeight() + 8);

    // Anchored only now, after the design layout and before the scaling, so that the document
    // stretches with the enlarged client area.
    m_helpRich->SetAnchors(Ctl::TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop | TAnchorKind::akRight
                           | TAnchorKind::akBottom);
    m_startButton->SetLeft((ClientWidth() - m_startButton->Width()) / 2);
    m_startButton->SetAnchors(TAnchorKind::akBottom);

    const QSize scaled = scaledClientSize(QSize(ClientWidth(), ClientHeight()), screenSize);
    SetClientWidth(scaled.width());
    SetClientHeight(scaled.height());
    // Start comes first: it holds the focus when the window opens, so Enter starts.
    SetInitialFocus(TabOrder::apply(ClientArea()));
}

void THelpForm::StartButtonClick(QObject *)
{
    SetVisible(false);
    auto *mainWindow = qobject_cast<TForm *>(Owner());
    if (!mainWindow)
        return;
    // Found by inheritance, unlike the board controls' own recognition by class name.
    for (QObject *child : mainWindow->ClientArea()->children()) {
        // Only direct children are searched and the first board image gets the message; with none
        // there, the click just hides the window.
        if (qobject_cast<TBoardImage *>(child)) {
            Messages::send(child, Messages::WM_OPENFIRSTHIGHLIGHT, 0, 0);
            return;
        }
    }
}

double THelpForm::scaleFactor(const QSize &screenSize)
{
    // A 1280 x 1024 screen gives min(2.28, 1.6) = 1.6. An invalid size of (-1, -1) gives negative
    // quotients, which the lower bound turns into 1.
    return qMax(1.0, qMin(screenSize.height() / 450.0, screenSize.width() / 800.0));
}

QSize THelpForm::scaledClientSize(const QSize &clientSize, const QSize &screenSize)
{
    const double f = scaleFactor(screenSize);
    // A width of 305 at factor 2.5 is 762.5 and becomes 762, the even neighbour.
    return {Numeric::roundHalfEven(clientSize.width() * f), Numeric::roundHalfEven(clientSize.height() * f)};
}
