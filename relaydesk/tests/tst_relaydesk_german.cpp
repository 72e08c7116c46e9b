// relaydesk under a German locale: no text of its main window or of the
// device selection is left in English (a text that misses the translation
// system or its translation shows here).
#include "DetectUnit.h"
#include "ProgramTranslations.h"
#include "StandardClasses.h"
#include "TListBox.h"
#include "TApplication.h"
#include "TestSandbox.h"
#include "Unit1.h"

#include "VisibleTexts.h"

#include <QTest>
#include <memory>

namespace {

// A board this program drives, then beside it an empty index and one it
// cannot drive.
const QByteArray kOneBoard = "device 0 pid=0x8010 name=USB-VARN-16\n";
const QByteArray kBoards = kOneBoard + "device 2 pid=0x8020 name=USB-TOLK-8\n";

} // namespace

class TestRelaydeskGerman : public QObject
{
    Q_OBJECT

    static QStringList windowTexts(TestSandbox &sandbox)
    {
        // The main window drives the only board; the selection lists all
        // three kinds of line.
        sandbox.useBoard(kOneBoard);
        const std::unique_ptr<TForm1> form(TForm::Create<TForm1>(NamesFileLocation(sandbox.namesFile())));
        form->Timer1Timer(form.get());
        sandbox.useBoard(kBoards);
        const std::unique_ptr<TDetectForm> selection(TForm::Create<TDetectForm>());
        selection->DeviceList->SetItemIndex(1);
        selection->GoButtonClick(selection.get()); // the refusal, in the status box
        return VisibleTexts::ofAllWindows();
    }

private slots:
    void nothingLeftInEnglish()
    {
        TestSandbox sandbox;
        const QStringList english = windowTexts(sandbox);
        QVERIFY(english.contains(QStringLiteral("Relay / FET Outputs")));
        ProgramTranslations::install(QStringLiteral("relaydesk"), QStringLiteral(VARN_TRANSLATIONS_DIR));
        const QStringList german = windowTexts(sandbox);
        QVERIFY(german.contains(QStringLiteral("Relais-/FET-Ausgänge")));
        QVERIFY(german.contains(QStringLiteral("Grün"))); // a colour swatch's name
        const QStringList left = VisibleTexts::leftInEnglish(english, german, {"0: USB-VARN-16"});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    VisibleTexts::chooseGerman();
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    TestRelaydeskGerman test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_german.moc"
