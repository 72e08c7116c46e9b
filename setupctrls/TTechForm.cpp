/*
 * Shows the support text in a memo above a Close button, whose click handler the creator of the
 * window supplies.
 */
#include "TTechForm.h"

#include "ClientFit.h"
#include "MemoWindowParts.h"
#include "SupporterTexts.h"
#include "TButton.h"
#include "TMemo.h"
#include "TabOrder.h"

TTechForm::TTechForm(TForm *owner, const QString &supportText)
    : TForm(owner), m_techMemo(MemoWindowParts::createMemo(ClientArea(), "TechMemo")),
      m_closeButton(MemoWindowParts::createCloseButton(ClientArea(), 165))
{
    setObjectName(QStringLiteral("TechForm"));
    SetCaption(SupporterTexts::techCaption());
    SetFormStyle(Ctl::TFormStyle::fsStayOnTop);
    SetPosition(Ctl::TPosition::poDefaultPosOnly);
    m_techMemo->SetText(supportText);

    ClientFit::fitToControls(*this);
    MemoWindowParts::anchor(m_techMemo, m_closeButton);
    // The left position of 165 given at creation holds only until here: the button is centred
    // again now that the fit has settled the client width.
    m_closeButton->SetBounds((ClientWidth() - m_closeButton->Width()) / 2, 97, m_closeButton->Width(),
                             m_closeButton->Height());
    SetInitialFocus(TabOrder::apply(ClientArea()));
}
