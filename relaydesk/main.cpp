#include "ErrorBox.h"
#include "ExitStatus.h"
#include "NamesFileLocation.h"
#include "ProgramCommandLine.h"
#include "ProgramTranslations.h"
#include "StandardClasses.h"
#include "StartupReport.h"
#include "TApplication.h"
#include "TerminationSignals.h"
#include "Unit1.h"

int main(int argc, char **argv)
{
    if (const auto exitStatus = ProgramCommandLine::handle(
            argc, argv, "relaydesk",
            QT_TRANSLATE_NOOP("ProgramCommandLine",
                              "Switches the outputs and shows the inputs of a USB-VARN-16 board.")))
        return *exitStatus;
    TApplication::PreferX11();
    TApplication app(argc, argv);
    ProgramTranslations::install(QStringLiteral("relaydesk"));
    app.SetStartupMarks(StartupReport::createIfAsked(&app));
    app.SetDesktopIdentity(QStringLiteral("com.korvel.varn16.relaydesk"));
    try {
        // TERM, HUP and INT end the program at once, whatever box is open,
        // as closing its window does: names saved.
        const TerminationSignals endOnRequest([](int) { Application()->EndNow(); });
        StandardClasses::registerAll();
        TForm1 *form = TForm::Create<TForm1>(NamesFileLocation::forThisProgram());
        Application()->SetMainForm(form);
        // Left without a device: the quit request already waits in the queue.
        if (!form->Terminating())
            form->Show();
        return Application()->Run();
    } catch (const std::exception &e) {
        // Broken layout data: nothing to show but the reason.
        ErrorBox::show(e);
        return kExitFailed;
    }
}
