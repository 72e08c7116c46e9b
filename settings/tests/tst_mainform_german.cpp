// The board guide under a German locale: no text of its windows, popups
// and help is left in English (a text that misses the translation system
// or its translation shows here).
#include "GuideClasses.h"
#include "ProgramTranslations.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "THelpForm.h"
#include "TMainForm.h"
#include "TSetupSupporter.h"

#include "IdleLoop.h"
#include "VisibleTexts.h"

#include <QTest>
#include <memory>

class TestMainFormGerman : public QObject
{
    Q_OBJECT

    // Every window of the guide: the main one, each popup, the help and
    // the support window.
    static QStringList guideTexts()
    {
        std::unique_ptr<TMainForm> form(TForm::Create<TMainForm>());
        Application()->SetMainForm(form.get());
        form->Show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the board guide is not shown");
        IdleLoop::runUntil([&] { return form->findChild<TSetupSupporter *>()->HelpForm()->isVisible(); });
        for (TBoardHighlight *highlight : form->findChildren<TBoardHighlight *>())
            highlight->MenuEntryClick(highlight);
        form->TechnicalSupport1Click(form.get());
        IdleLoop::run(100);
        const QStringList texts = VisibleTexts::ofAllWindows();
        Application()->SetMainForm(nullptr);
        Application()->SetOnIdle({});
        return texts;
    }

private slots:
    void nothingLeftInEnglish()
    {
        const QStringList english = guideTexts();
        QVERIFY(english.contains(QStringLiteral("Power Selection Jumper")));
        ProgramTranslations::install(QStringLiteral("varn16-settings"), QStringLiteral(VARN_TRANSLATIONS_DIR));
        const QStringList german = guideTexts();
        QVERIFY(german.contains(QStringLiteral("Jumper der Stromversorgung")));
        // What a screen reader says of a circle and of the photograph.
        QVERIFY(german.contains(QStringLiteral("Jumper der Stromversorgung, Einstellung")));
        QVERIFY(german.contains(QStringLiteral("Foto der Platine")));
        const QStringList left =
            VisibleTexts::leftInEnglish(english, german, {"USB-VARN-16", "KORVEL", "VEXT", "VUSB", "LED", "Start"});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    VisibleTexts::chooseGerman();
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestMainFormGerman test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform_german.moc"
