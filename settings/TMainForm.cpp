/*
 * Builds the guide's window from its layout resource and keeps the jumper picture and the two
 * power radio buttons on the same choice. A click on one side sets the other, and the jumper's
 * accessible name is then rewritten. The help and support windows come from the setup supporter,
 * which also gets the application's idle time once FormCreate has run.
 */
#include "TMainForm.h"

#include "FindComponent.h"
#include "FormReader.h"
#include "TApplication.h"
#include "TImage.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TTechForm.h"
#include "TRadioButton.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"

using Guide::TJumperState;

TMainForm::TMainForm(QWidget *owner) : TForm(owner)
{
    // The layout has to be loaded first, because the lookups below search by name among the
    // controls it creates.
    FormReader::load(this, QStringLiteral(":/settings/forms/MainForm.json"));
    m_setSup = FindComponent<TSetupSupporter>(this, QStringLiteral("SetSup"));
    m_busPowerJumper = FindComponent<TThreeJumper>(this, QStringLiteral("BusPowerJumper"));
    m_busPowerRadio = FindComponent<TRadioButton>(this, QStringLiteral("BusPowerRadio"));
    m_extPowerRadio = FindComponent<TRadioButton>(this, QStringLiteral("ExtPowerRadio"));
    FindComponent<TImage>(this, QStringLiteral("Image1"))->setAccessibleName(tr("Polarity of the external power plug"));
    describeJumper();
}

void TMainForm::describeJumper()
{
    m_busPowerJumper->setAccessibleName(m_busPowerJumper->JumperState() == TJumperState::jsRight
                                            ? tr("Jumper: USB powered")
                                            : tr("Jumper: external powered"));
}

void TMainForm::FormCreate(QObject *)
{
    // The idle callback holds this plain pointer and not the form, so it must be cleared or
    // replaced before the supporter is destroyed.
    TSetupSupporter *setSup = m_setSup;
    Application()->SetOnIdle([setSup](QObject *sender, bool &done) { setSup->AppIdle(sender, done); });
}

void TMainForm::Exit2Click(QObject *) { Close(); }

void TMainForm::Howtousethisprogram1Click(QObject *)
{
    if (TForm *help = m_setSup->HelpForm())
        help->SetVisible(true);
}

void TMainForm::TechnicalSupport1Click(QObject *)
{
    if (TForm *tech = m_setSup->TechForm())
        tech->SetVisible(true);
}

// The jumper in its right position (cap on the pin marked VUSB) means USB
// powered; either other position means external power.
void TMainForm::BusPowerJumperClick(QObject *)
{
    if (m_busPowerJumper->JumperState() == TJumperState::jsRight)
        m_busPowerRadio->SetChecked(true);
    else
        m_extPowerRadio->SetChecked(true);
    describeJumper();
}

void TMainForm::BusPowerRadioClick(QObject *)
{
    // Two jumper positions mean external power, but the radio button stores only one choice, so
    // unchecked becomes jsLeft.
    m_busPowerJumper->SetJumperState(m_busPowerRadio->Checked() ? TJumperState::jsRight : TJumperState::jsLeft);
    describeJumper();
}
