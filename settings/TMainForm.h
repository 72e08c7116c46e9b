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

    // Q_INVOKABLE lets these handlers be called by name through the meta-object, so a rename is
    // not caught by the compiler where the name is text.
    Q_INVOKABLE void FormCreate(QObject *sender);
    Q_INVOKABLE void Exit2Click(QObject *sender);
    Q_INVOKABLE void Howtousethisprogram1Click(QObject *sender);
    Q_INVOKABLE void TechnicalSupport1Click(QObject *sender);
    Q_INVOKABLE void BusPowerJumperClick(QObject *sender);
    Q_INVOKABLE void BusPowerRadioClick(QObject *sender);

private:
    // The jumper's accessible name says which power it selects.
    void describeJumper();

    TSetupSupporter *m_setSup = nullptr;
    TThreeJumper *m_busPowerJumper = nullptr;
    TRadioButton *m_busPowerRadio = nullptr;
    TRadioButton *m_extPowerRadio = nullptr;
};
