#include "GuideClasses.h"
#include "StandardClasses.h"
#include "StartupReport.h"
#include "SystemDialogs.h"
#include "TApplication.h"
#include "TMainForm.h"

int main(int argc, char **argv)
{
    TApplication::PreferX11();
    TApplication app(argc, argv);
    app.SetStartupMarks(StartupReport::createIfAsked(&app));
    TApplication::setApplicationName(QStringLiteral("settings"));
    app.SetDesktopIdentity(QStringLiteral("com.korvel.varn16.settings"));
    StandardClasses::registerAll();
    GuideClasses::registerAll();

    TMainForm *form = nullptr;
    try {
        form = TForm::Create<TMainForm>();
    } catch (const std::exception &e) {
        SystemDialogs::Request box;
        box.caption = QStringLiteral("Setup");
        box.text = QStringLiteral("The board guide cannot start: %1").arg(QString::fromUtf8(e.what()));
        box.icon = SystemDialogs::Icon::Error;
        SystemDialogs::messageBox(box);
        return 1;
    }
    app.SetMainForm(form);
    form->Show();
    return app.Run();
}
