#pragma once

#include "TForm.h"

class TButton;
class TMemo;

// The technical-support window: the support text and a Close button.
class TTechForm : public TForm
{
    Q_OBJECT

public:
    TTechForm(TForm *owner, const QString &supportText);

    TMemo *TechMemo() const { return m_techMemo; }
    TButton *CloseButton() const { return m_closeButton; }

private:
    TMemo *m_techMemo;
    TButton *m_closeButton;
};
