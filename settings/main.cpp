/*
 * Starts the board guide: command line first, then the application object with its translations
 * and control classes, then the main form and the event loop. A form that throws while being
 * created ends in an error box and kExitFailed.
 */
#include "ExitStatus.h"
#include "GuideClasses.h"
#include "ProgramCommandLine.h"
#include "ProgramTranslations.h"
#include "StandardClasses.h"
#include "StartupReport.h"
#include "SystemDialogs.h"
#include "TApplication.h"
#include "TMainForm.h"

int main(int argc, char **argv)
{
    if (const auto exitStatus = ProgramCommandLine::handle(
            argc, argv, "varn16-settings",
            QT_TRANSLATE_NOOP("ProgramCommandLine",
                              "Interactive guide to the parts and jumpers of the USB-VARN-16 board.")))
        return *exitStatus;
    // Comes before the application object, because Qt chooses its platform plugin while that is
    // constructed.
    TApplication::PreferX11();
    TApplication app(argc, argv);
    // Installed before the form exists: its constructor calls tr() once for the picture's
    // accessible name, which a later translation would not change.
    ProgramTranslations::install(QStringLiteral("varn16-settings"));
    app.SetStartupMarks(StartupReport::createIfAsked(&app));
    app.SetDesktopIdentity(QStringLiteral("com.korvel.varn16.settings"));
    StandardClasses::registerAll();
    GuideClasses::registerAll();

    TMainForm *form = nullptr;
    try {
        form = TForm::Create<TMainForm>();
    } catch (const std::exception &e) {
        SystemDialogs::Request box;
        box.caption = QCoreApplication::translate("MainForm", "Setup");
        box.text = QCoreApplication::translate("SettingsProgram", "The board guide cannot start: %1")
                       .arg(QString::fromUtf8(e.what()));
        box.icon = SystemDialogs::Icon::Error;
        SystemDialogs::messageBox(box);
        return kExitFailed;
    }
    app.SetMainForm(form);
    form->Show();
    return app.Run();
}
