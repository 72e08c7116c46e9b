#include "TPCIForm.h"

#include "ClientFit.h"
#include "MemoWindowParts.h"
#include "TButton.h"
#include "TMemo.h"
#include "TabOrder.h"

TPCIForm::TPCIForm(TForm *owner, const QString &caption) : TForm(owner)
{
    setObjectName(QStringLiteral("PCIForm"));
    SetCaption(caption);
    SetFormStyle(Ctl::TFormStyle::fsStayOnTop);
    SetPosition(Ctl::TPosition::poDefaultPosOnly);
    Show();

    m_pciMemo = MemoWindowParts::createMemo(ClientArea(), "PCIMemo");
    m_pciMemo->SetFontName(QStringLiteral("Tahoma"));
    m_pciMemo->SetFontSize(10);
    m_pciMemo->SetFontStyle(Ctl::TFontStyle::fsBold);
    // Centred for the size every new window starts with; not centred again after the fit.
    m_closeButton = MemoWindowParts::createCloseButton(ClientArea(), (Width() - 73) / 2);

    ClientFit::fitToControls(*this);
    MemoWindowParts::anchor(m_pciMemo, m_closeButton);
    // Already on screen: the first control takes the focus now.
    if (QWidget *first = TabOrder::apply(ClientArea()))
        first->setFocus();
}
