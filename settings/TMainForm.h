#pragma once

#include "TForm.h"

class TRadioButton;
class TSetupSupporter;
class TThreeJumper;

// The board guide's main window: its layout data plus the handlers it binds.
class TMainForm : public TForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *owner = nullptr);

    TSetupSupporter *SetSup() const { return m_setSup; }

    void FormCreate(QObject *sender);
    void Exit2Click(QObject *sender);
    void Howtousethisprogram1Click(QObject *sender);
    void TechnicalSupport1Click(QObject *sender);
    void BusPowerJumperClick(QObject *sender);
    void BusPowerRadioClick(QObject *sender);

private:
    TSetupSupporter *m_setSup = nullptr;
    TThreeJumper *m_busPowerJumper = nullptr;
    TRadioButton *m_busPowerRadio = nullptr;
    TRadioButton *m_extPowerRadio = nullptr;
};
