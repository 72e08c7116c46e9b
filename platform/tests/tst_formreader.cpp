#include "FormReader.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPanel.h"
#include "TRadioButton.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TTestForm : public TForm
{
    Q_OBJECT
public:
    TTestForm()
    {
        RegisterHandler("ButtonClick", [this](QObject *sender) { clicks.append(sender); });
    }
    QList<QObject *> clicks;
};

class TestFormReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &json)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(json);
        return path;
    }

private slots:
    void initTestCase()
    {
        StandardClasses::registerAll();
        QImage(4, 3, QImage::Format_RGB32).save(m_dir.filePath("tiny.bmp"), "BMP");
    }

    void buildsTheDescribedWindow()
    {
        const QString path = write("ok.json", QStringLiteral(R"({
          "class": "TTestForm", "name": "Form9",
          "properties": {"Caption": "Test", "ClientWidth": 300, "ClientHeight": 200, "Menu": "Menu1"},
          "children": [
            {"class": "TPanel", "name": "Outer", "properties": {"Left": 10, "Top": 20, "Width": 100, "Height": 50,
               "Color": "clLime", "BevelInner": "bvRaised", "BevelWidth": 2, "Anchors": ["akLeft", "akBottom"]},
             "children": [{"class": "TButton", "name": "Go", "properties": {"Left": 5, "Top": 6, "Caption": "Go"},
                           "events": {"OnClick": "ButtonClick"}}]},
            {"class": "TImage", "name": "Pic", "properties": {"AutoSize": true, "Picture": "%1"}},
            {"class": "TMainMenu", "name": "Menu1", "children": [
               {"class": "TMenuItem", "name": "File1", "properties": {"Caption": "&File"}, "children": [
                  {"class": "TMenuItem", "name": "Exit1", "properties": {"Caption": "E&xit"}}]}]}
          ]})").arg(m_dir.filePath("tiny.bmp")).toUtf8());
        TTestForm form;
        FormReader::load(&form, path);
        QCOMPARE(form.objectName(), QString("Form9"));
        QCOMPARE(form.Caption(), QString("Test"));
        QCOMPARE(form.ClientWidth(), 300);
        auto *outer = form.findChild<TPanel *>("Outer");
        QVERIFY(outer);
        QCOMPARE(outer->parentWidget(), form.ClientArea());
        QCOMPARE(outer->geometry(), QRect(10, 20, 100, 50));
        QCOMPARE(outer->Color(), Colors::clLime);
        QCOMPARE(outer->BevelInner(), Ctl::TBevelCut::bvRaised);
        QCOMPARE(outer->Anchors(), Ctl::TAnchors(Ctl::TAnchorKind::akLeft) | Ctl::TAnchorKind::akBottom);
        auto *go = form.findChild<TButton *>("Go");
        QCOMPARE(go->parentWidget(), outer);
        go->Click();
        QCOMPARE(form.clicks, QList<QObject *>({go}));
        QCOMPARE(form.findChild<QWidget *>("Pic")->size(), QSize(4, 3));
        QVERIFY(form.Menu());
        QCOMPARE(form.Menu()->Items()->Count(), 1);
        QCOMPARE(form.Menu()->Items()->Items(0)->Items(0)->Caption(), QString("E&xit"));
    }

    void faultsNameFileObjectAndProperty_data()
    {
        QTest::addColumn<QByteArray>("children");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("unknown class") << QByteArray(R"([{"class": "TWidgetX", "name": "W1"}])")
                                       << QStringList{"TWidgetX", "W1"};
        QTest::newRow("unknown property") << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Colour": 1}}])")
                                          << QStringList{"P1", "Colour"};
        QTest::newRow("unknown enum value")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"BevelOuter": "bvDeep"}}])")
            << QStringList{"P1", "BevelOuter", "bvDeep"};
        QTest::newRow("wrong value type")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Left": "ten"}}])")
            << QStringList{"P1", "Left"};
        QTest::newRow("unknown colour")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Color": "clMauve"}}])")
            << QStringList{"P1", "Color", "clMauve"};
        QTest::newRow("unknown handler")
            << QByteArray(R"([{"class": "TButton", "name": "B1", "events": {"OnClick": "Nowhere"}}])")
            << QStringList{"B1", "OnClick", "Nowhere"};
        QTest::newRow("unknown event") << QByteArray(R"([{"class": "TButton", "name": "B1", "events": {"OnBlink": "ButtonClick"}}])")
                                       << QStringList{"B1", "OnBlink"};
        QTest::newRow("unreadable picture")
            << QByteArray(R"([{"class": "TImage", "name": "I1", "properties": {"Picture": "/nonexistent/x.jpg"}}])")
            << QStringList{"I1", "Picture", "/nonexistent/x.jpg"};
        QTest::newRow("duplicate name") << QByteArray(R"([{"class": "TPanel", "name": "P1"}, {"class": "TLabel", "name": "p1"}])")
                                        << QStringList{"p1"};
        QTest::newRow("control in a menu")
            << QByteArray(R"([{"class": "TMainMenu", "name": "M1", "children": [{"class": "TPanel", "name": "P9"}]}])")
            << QStringList{"P9"};
    }

    void faultsNameFileObjectAndProperty()
    {
        QFETCH(QByteArray, children);
        QFETCH(QStringList, mentions);
        const QString path = write("bad.json", R"({"class": "TTestForm", "name": "F", "children": )" + children + "}");
        TTestForm form;
        try {
            FormReader::load(&form, path);
            QFAIL("no error raised");
        } catch (const FormError &e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.startsWith(path + ": "), e.what());
            for (const QString &mention : mentions)
                QVERIFY2(text.contains(mention), e.what());
        }
    }

    void badReferences_data()
    {
        QTest::addColumn<QByteArray>("menu");
        QTest::newRow("no such component") << QByteArray(R"("Menu9")");
        QTest::newRow("component of the wrong class") << QByteArray(R"("P1")");
    }

    void badReferences()
    {
        QFETCH(QByteArray, menu);
        const QString path = write("ref.json", R"({"class": "TTestForm", "name": "F", "properties": {"Menu": )" + menu
                                                    + R"(}, "children": [{"class": "TPanel", "name": "P1"}]})");
        TTestForm form;
        try {
            FormReader::load(&form, path);
            QFAIL("no error raised");
        } catch (const FormError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("property Menu"), e.what());
        }
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{ nope");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("other class") << QByteArray(R"({"class": "TOtherForm"})");
    }

    void badFiles()
    {
        QFETCH(QByteArray, content);
        TTestForm form;
        QVERIFY_THROWS_EXCEPTION(FormError, FormReader::load(&form, write("file.json", content)));
        QVERIFY_THROWS_EXCEPTION(FormError, FormReader::load(&form, m_dir.filePath("missing.json")));
    }

    void radioButtonsCheckFromCode()
    {
        QWidget parent;
        auto *a = new TRadioButton(&parent);
        auto *b = new TRadioButton(&parent);
        int bClicks = 0;
        b->SetOnClick([&](QObject *) { ++bClicks; });
        a->SetChecked(true);
        b->SetChecked(true);
        QVERIFY(!a->Checked());
        QCOMPARE(bClicks, 1);
        b->SetChecked(true); // already checked: nothing
        QCOMPARE(bClicks, 1);
    }

    void menuCheckFollowsOnlyTheHandler()
    {
        TMenuItem item;
        int clicks = 0;
        item.SetOnClick([&](QObject *) { ++clicks; });
        item.SetChecked(true);
        item.Action()->trigger();
        QVERIFY(item.Checked());
        QVERIFY(item.Action()->isChecked());
        QCOMPARE(clicks, 1);
    }

    void enterAndEscapePressTheirButtons()
    {
        TTestForm form;
        auto *ok = new TButton(form.ClientArea());
        auto *cancel = new TButton(form.ClientArea());
        ok->SetDefault(true);
        cancel->SetCancel(true);
        int okClicks = 0, cancelClicks = 0;
        ok->SetOnClick([&](QObject *) { ++okClicks; });
        cancel->SetOnClick([&](QObject *) { ++cancelClicks; });
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(cancelClicks, 1);
        QCOMPARE(okClicks, 1);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestFormReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formreader.moc"
