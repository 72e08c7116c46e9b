#pragma once

#include "TForm.h"

class TButton;
class TMemo;

// The installed-cards window: one line per installed card and a Close
// button. It shows as soon as it is created, while still empty.
class TPCIForm : public TForm
{
    Q_OBJECT

public:
    TPCIForm(TForm *owner, const QString &caption);

    TMemo *PCIMemo() const { return m_pciMemo; }
    TButton *CloseButton() const { return m_closeButton; }

private:
    TMemo *m_pciMemo = nullptr;
    TButton *m_closeButton = nullptr;
};
