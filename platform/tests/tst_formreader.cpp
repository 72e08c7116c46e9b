/*
 * Checks that a window described in JSON is built as described, and that a faulty description is
 * refused with a message that leads to the fault. The layout tests write their files into one
 * temporary folder and load them into a TTestForm, whose class declares the handler that the
 * layouts name. They then look at the components made or at the text of the FormError. Messages
 * are compared by fragments or by their beginning, so rewording one in the reader can fail a test
 * here. The last three tests use no layout and drive buttons and menu items from code.
 */
#include "FindComponent.h"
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
#include <functional>
#include <sys/stat.h>

// The form class the layouts name as their root. Q_OBJECT gives it a meta-object of its own,
// through which a method can be found by the name written in a layout.
class TTestForm : public TForm
{
    Q_OBJECT
public:
    // Q_INVOKABLE enters the method in the meta-object; without it the name "ButtonClick" could
    // not be looked up at run time.
    Q_INVOKABLE void ButtonClick(QObject *sender) { clicks.append(sender); }
    // Keeps the senders in order, so a test can tell which component raised the event and how
    // often.
    QList<QObject *> clicks;
};

class TestFormReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path, the form in which the reader's messages repeat it. Opening with
    // WriteOnly empties an existing file, so the rows of a data-driven test can reuse one name.
    QString write(const QString &name, const QByteArray &json)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(json);
        // The file is closed as it leaves scope, which writes out its buffer before the caller
        // loads the path.
        return path;
    }

    // The text of the FormError that loading the layout raises; empty
    // when it loads.
    static QString errorOf(const QString &path)
    {
        // A new form for each load, so that whatever a failed load leaves behind cannot affect the
        // next one.
        TTestForm form;
        try {
            FormReader::load(&form, path);
        } catch (const FormError &e) {
            // Other exception types are not caught here and fail the test that called.
            return QString::fromUtf8(e.what());
        }
        // A layout that loads by mistake gives an empty text, which then fails the caller's search
        // for the expected words.
        return QString();
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this function once before the tests, so the class names in the layouts are
        // known by the first load.
        StandardClasses::registerAll();
        // The sides differ, so a picture with width and height swapped would be noticed.
        QImage(4, 3, QImage::Format_RGB32).save(m_dir.filePath("tiny.bmp"), "BMP");
    }

    // One layout that covers nesting, enum, set and colour values, an event, a picture, a
    // reference between components and a menu.
    void buildsTheDescribedWindow()
    {
        // The form's Menu property names Menu1, which is described further down among the
        // children, so the reference can be resolved only after the children are made.
        const QString path = write("ok.json",
                                   QStringLiteral(R"({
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
          ]})")
                                       .arg(m_dir.filePath("tiny.bmp"))
                                       .toUtf8());
        TTestForm form;
        FormReader::load(&form, path);
        QCOMPARE(form.objectName(), QString("Form9"));
        QCOMPARE(form.Caption(), QString("Test"));
        QCOMPARE(form.ClientWidth(), 300);
        auto *outer = form.findChild<TPanel *>("Outer");
        QVERIFY(outer);
        // Controls at the top level of a layout go into the client area, not directly into the
        // form.
        QCOMPARE(outer->parentWidget(), form.ClientArea());
        QCOMPARE(outer->geometry(), QRect(10, 20, 100, 50));
        QCOMPARE(outer->Color(), Colors::clLime);
        QCOMPARE(outer->BevelInner(), Ctl::TBevelCut::bvRaised);
        // The whole set is compared: the list in the layout replaces the default anchors and is
        // not added to them.
        QCOMPARE(outer->Anchors(), Ctl::TAnchors(Ctl::TAnchorKind::akLeft) | Ctl::TAnchorKind::akBottom);
        auto *go = form.findChild<TButton *>("Go");
        QCOMPARE(go->parentWidget(), outer);
        // The click travels through the handler bound by name to the form, and the sender must be
        // the button itself, not its panel or the form.
        go->Click();
        QCOMPARE(form.clicks, QList<QObject *>({go}));
        // The layout gives no size; AutoSize takes 4 by 3 from the picture.
        QCOMPARE(form.findChild<QWidget *>("Pic")->size(), QSize(4, 3));
        QVERIFY(form.Menu());
        QCOMPARE(form.Menu()->Items()->Count(), 1);
        // The first Items() is the menu's invisible root, Items(0) under it is File1, and Items(0)
        // under that is Exit1. The caption keeps its accelerator mark.
        QCOMPARE(form.Menu()->Items()->Items(0)->Items(0)->Caption(), QString("E&xit"));
    }

    // Property names repeat across classes at different places in each;
    // every control gets its own class's property, in the first window
    // read and in the next.
    void samePropertyNamesOnSeveralClasses()
    {
        // The second panel comes after a label and a button, so the reader has to return to a
        // class it has already met. The Left values 3 to 6 differ, which shows up any mix-up
        // between the controls.
        const QString path = write("names.json", R"({"class": "TTestForm", "name": "Form8", "children": [
            {"class": "TPanel", "name": "P1", "properties": {"Caption": "panel", "Left": 3, "Color": "clRed"}},
            {"class": "TLabel", "name": "L1", "properties": {"Caption": "label", "Left": 4, "AutoSize": false}},
            {"class": "TButton", "name": "B1", "properties": {"Caption": "button", "Left": 5, "Default": true}},
            {"class": "TPanel", "name": "P2", "properties": {"Caption": "second", "Left": 6}}]})");
        // The second round loads into a new form, so anything the reader remembers about a class
        // must hold beyond the window it was first read for.
        for (int round = 0; round < 2; ++round) {
            TTestForm form;
            FormReader::load(&form, path);
            const auto *p1 = form.findChild<TPanel *>("P1");
            const auto *l1 = form.findChild<TLabel *>("L1");
            const auto *b1 = form.findChild<TButton *>("B1");
            const auto *p2 = form.findChild<TPanel *>("P2");
            QCOMPARE(p1->Caption(), QString("panel"));
            QCOMPARE(p1->Color(), Colors::clRed);
            QCOMPARE(l1->Caption(), QString("label"));
            QVERIFY(!l1->AutoSize());
            QCOMPARE(b1->Caption(), QString("button"));
            QVERIFY(b1->Default());
            QCOMPARE(p2->Caption(), QString("second"));
            QCOMPARE(QList<int>({p1->x(), l1->x(), b1->x(), p2->x()}), QList<int>({3, 4, 5, 6}));
        }
        // A name one class has is no property of another.
        const QString bad = write("names-bad.json", R"({"class": "TTestForm", "name": "Form8", "children": [
            {"class": "TLabel", "name": "L2", "properties": {"Color": "clRed"}}]})");
        // TPanel has a Color and was just given one by that name; the label must still refuse it,
        // with its own name in the message.
        const QString text = errorOf(bad);
        QVERIFY2(text.contains("L2") && text.contains("Color") && text.contains("no such property"), qPrintable(text));
    }

    // Code finds the components it uses by name and class, one at a time
    // or from an index of one class; a missing one names the window, the
    // class and the name.
    void componentsFoundByNameAndClass_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("found"); // the component's own name, or empty for an error
        QTest::newRow("outer panel") << "Outer" << true << "Outer";
        QTest::newRow("nested label") << "Inner" << false << "Inner";
        QTest::newRow("nested panel") << "Deep" << true << "Deep";
        // The component exists but is a label, so the answer must be an error and not a pointer of
        // the wrong type.
        QTest::newRow("label asked for as a panel") << "Inner" << true << "";
        // Lookups tell upper from lower case, although a layout may not hold two names that differ
        // in case alone.
        QTest::newRow("name in another case") << "outer" << true << "";
        QTest::newRow("no such name") << "Nowhere" << false << "";
    }

    // Runs both ways of looking up on each row and expects the same outcome from them.
    void componentsFoundByNameAndClass()
    {
        QFETCH(QString, name);
        QFETCH(bool, panel);
        QFETCH(QString, found);
        const QString path = write("find.json", R"({"class": "TTestForm", "name": "Form7", "children": [
            {"class": "TPanel", "name": "Outer", "children": [
              {"class": "TLabel", "name": "Inner"},
              {"class": "TPanel", "name": "Deep"}]}]})");
        TTestForm form;
        FormReader::load(&form, path);
        // Called on the spot to return the two lookups for the class of this row. The class is a
        // template argument, so it has to be chosen by a branch here.
        const auto lookUps = [&]() -> QList<std::function<QObject *()>> {
            if (panel) {
                const ComponentsOf<TPanel> panels(&form);
                // The first lookup refers to the form and name of the test function, which outlive
                // it. The second copies the index, because panels is gone once this outer lambda
                // returns.
                return {[&] { return FindComponent<TPanel>(&form, name); }, [=] { return panels[name]; }};
            }
            const ComponentsOf<TLabel> labels(&form);
            return {[&] { return FindComponent<TLabel>(&form, name); }, [=] { return labels[name]; }};
        }();
        for (const auto &lookUp : lookUps) {
            try {
                QObject *component = lookUp();
                // Where an error is expected, found is empty and differs from the name of a
                // component wrongly returned, so a missing exception fails here too.
                QCOMPARE(component->objectName(), found);
            } catch (const FormError &e) {
                // An exception is right only in the rows that expect no component.
                QVERIFY2(found.isEmpty(), e.what());
                const QString text = QString::fromUtf8(e.what());
                for (const QString &mention : {QStringLiteral("Form7"), QString(panel ? "TPanel" : "TLabel"), name})
                    QVERIFY2(text.contains(mention), qPrintable(text));
            }
        }
    }

    // Each row has one fault in the children of an otherwise good form, and the words the message
    // must contain.
    void faultsNameFileObjectAndProperty_data()
    {
        QTest::addColumn<QByteArray>("children");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("unknown class") << QByteArray(R"([{"class": "TWidgetX", "name": "W1"}])")
                                       << QStringList{"TWidgetX", "W1"};
        QTest::newRow("unknown property")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Colour": 1}}])")
            << QStringList{"P1", "Colour"};
        // The misspelt key stands beside "class" and "name", not inside "properties"; it must be
        // reported, since skipping it would silently lose the settings under it.
        QTest::newRow("unknown entry") << QByteArray(R"([{"class": "TPanel", "name": "P1", "propertys": {"Left": 1}}])")
                                       << QStringList{"P1", "unknown entry", "propertys"};
        // Made Latin-1, the name would read "Left?"; it must not pass for a property.
        QTest::newRow("property name beyond Latin-1")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Left\u0100": 1}}])")
            << QStringList{"P1", "no such property"};
        QTest::newRow("unknown enum value")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"BevelOuter": "bvDeep"}}])")
            << QStringList{"P1", "BevelOuter", "bvDeep"};
        // Text is not turned into a number, not even into zero.
        QTest::newRow("wrong value type")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Left": "ten"}}])")
            << QStringList{"P1", "Left"};
        // Numbers beyond int once made the reader's conversion undefined.
        QTest::newRow("number beyond int")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Left": 1e10}}])")
            << QStringList{"P1", "Left", "whole number from -2147483648 to 2147483647"};
        // One below the smallest int, -2147483648, so it tests the exact edge of the range.
        QTest::newRow("negative number beyond int")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Top": -2147483649}}])")
            << QStringList{"P1", "Top", "whole number from -2147483648 to 2147483647"};
        QTest::newRow("fraction") << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Width": 2.5}}])")
                                  << QStringList{"P1", "Width", "whole number"};
        // 4294967296 is one more than 32 bits can hold. Colours are allowed up to 4294967295,
        // beyond the int limit that applies to Left and Top, because a colour may be written as an
        // unsigned number.
        QTest::newRow("colour beyond 32 bits")
            << QByteArray(R"([{"class": "TPanel", "name": "P1", "properties": {"Color": 4294967296}}])")
            << QStringList{"P1", "Color", "4294967295"};
        QTest::newRow("unknown colour") << QByteArray(
            R"([{"class": "TPanel", "name": "P1", "properties": {"Color": "clMauve"}}])")
                                        << QStringList{"P1", "Color", "clMauve"};
        QTest::newRow("unknown handler") << QByteArray(
            R"([{"class": "TButton", "name": "B1", "events": {"OnClick": "Nowhere"}}])")
                                         << QStringList{"B1", "OnClick", "Nowhere"};
        // Only the form classes' own methods are handlers, not what the platform declares.
        QTest::newRow("platform method as handler")
            << QByteArray(R"([{"class": "TButton", "name": "B1", "events": {"OnClick": "destroyed"}}])")
            << QStringList{"B1", "OnClick", "destroyed"};
        // ButtonClick does exist in the form, so the event's name is the only fault.
        QTest::newRow("unknown event") << QByteArray(
            R"([{"class": "TButton", "name": "B1", "events": {"OnBlink": "ButtonClick"}}])")
                                       << QStringList{"B1", "OnBlink"};
        QTest::newRow("unreadable picture")
            << QByteArray(R"([{"class": "TImage", "name": "I1", "properties": {"Picture": "/nonexistent/x.jpg"}}])")
            << QStringList{"I1", "Picture", "/nonexistent/x.jpg"};
        // P1 and p1 count as the same name even on components of different classes, and the
        // message gives the later one.
        QTest::newRow("duplicate name") << QByteArray(
            R"([{"class": "TPanel", "name": "P1"}, {"class": "TLabel", "name": "p1"}])")
                                        << QStringList{"p1"};
        // A panel cannot be placed in a menu; the message must name the panel, where the fault
        // lies.
        QTest::newRow("control in a menu")
            << QByteArray(R"([{"class": "TMainMenu", "name": "M1", "children": [{"class": "TPanel", "name": "P9"}]}])")
            << QStringList{"P9"};
    }

    void faultsNameFileObjectAndProperty()
    {
        QFETCH(QByteArray, children);
        QFETCH(QStringList, mentions);
        // The row's text is inserted as raw JSON, so it has to be a complete array.
        const QString path = write("bad.json", R"({"class": "TTestForm", "name": "F", "children": )" + children + "}");
        const QString text = errorOf(path);
        // The message opens with the layout's path, so the reader of it knows which file to mend.
        // An empty text, from a layout that loaded, fails here as well.
        QVERIFY2(text.startsWith(path + ": "), qPrintable(text));
        for (const QString &mention : mentions)
            QVERIFY2(text.contains(mention), qPrintable(text));
    }

    // Makes a good JPEG in memory and derives the damaged ones from it, so no picture file has to
    // be kept with the tests.
    void damagedPhotographNamesLayoutAndPicture_data()
    {
        QTest::addColumn<QByteArray>("photograph");
        QTest::addColumn<QString>("problem");
        QImage image(64, 48, QImage::Format_RGB32);
        // The colours vary from pixel to pixel, which gives the JPEG a good amount of picture
        // data; the marker added below must fall inside that data.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, x * y));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        // The beginning is intact, so the file is recognised as a JPEG and the damage appears only
        // while it is decoded.
        QTest::newRow("truncated") << jpeg.left(jpeg.size() / 2) << "Invalid JPEG image";
        QByteArray corrupt = jpeg;
        // The marker goes in 40 bytes before the end. The start and the end of the file stay as
        // they were, so looking at those alone would not reveal the damage.
        corrupt.insert(corrupt.size() - 40, "\xFF\xD9"); // an end marker inside the picture data
        QTest::newRow("corrupt") << corrupt << "Invalid JPEG image";
        // Without any bytes the format cannot be recognised, hence the other message.
        QTest::newRow("empty") << QByteArray() << "not a JPEG image or a bitmap";
    }

    // The board photograph is part of the layout data: a damaged one stops
    // the load with a message that names both files, never an abort.
    void damagedPhotographNamesLayoutAndPicture()
    {
        QFETCH(QByteArray, photograph);
        QFETCH(QString, problem);
        const QString picture = write("board.jpg", photograph);
        const QString path = write("photo.json",
                                   QStringLiteral(R"({"class": "TTestForm", "name": "F", "children": [
            {"class": "TImage", "name": "BoardImage1", "properties": {"Picture": "%1"}}]})")
                                       .arg(picture)
                                       .toUtf8());
        const QString text = errorOf(path);
        // Fixes the order of the message: layout, component with its class, property, picture,
        // problem. More detail may follow the problem.
        QVERIFY2(text.startsWith(path + ": BoardImage1 (TImage): property Picture: " + picture + ": " + problem),
                 qPrintable(text));
    }

    void colourNumbers_data()
    {
        QTest::addColumn<QByteArray>("number");
        // Both rows are the same 32 bits, 0x8000000F: unsigned that is 2147483648 + 15 =
        // 2147483663, signed it is -2147483648 + 15 = -2147483633.
        QTest::newRow("unsigned") << QByteArray("2147483663");
        QTest::newRow("signed") << QByteArray("-2147483633");
    }

    // A system colour with its top bit set, written either way round.
    void colourNumbers()
    {
        // Inserted without quotes, so the reader sees a JSON number and not the name of a colour.
        QFETCH(QByteArray, number);
        const QString path = write("colour.json",
                                   R"({"class": "TTestForm", "name": "F", "children": [
            {"class": "TPanel", "name": "P1", "properties": {"Color": )"
                                       + number + "}}]}");
        TTestForm form;
        FormReader::load(&form, path);
        QCOMPARE(form.findChild<TPanel *>("P1")->Color(), Colors::clBtnFace);
    }

    void badReferences_data()
    {
        QTest::addColumn<QByteArray>("menu");
        QTest::newRow("no such component") << QByteArray(R"("Menu9")");
        // P1 is in the layout but is a panel, so finding the name is not enough: the class must
        // fit the property.
        QTest::newRow("component of the wrong class") << QByteArray(R"("P1")");
    }

    void badReferences()
    {
        QFETCH(QByteArray, menu);
        const QString path = write("ref.json",
                                   R"({"class": "TTestForm", "name": "F", "properties": {"Menu": )" + menu
                                       + R"(}, "children": [{"class": "TPanel", "name": "P1"}]})");
        TTestForm form;
        try {
            FormReader::load(&form, path);
            // Reached when the load succeeds; without it, a bad reference that was silently
            // ignored would pass.
            QFAIL("no error raised");
        } catch (const FormError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("property Menu"), e.what());
        }
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{ nope");
        // Valid JSON, but the root is a list where an object is needed.
        QTest::newRow("array") << QByteArray("[]");
        // A well-formed layout for another class than the form it is loaded into.
        QTest::newRow("other class") << QByteArray(R"({"class": "TOtherForm"})");
    }

    void badFiles()
    {
        QFETCH(QByteArray, content);
        TTestForm form;
        // The same form is used for the loads that follow, so a refused load must leave it fit for
        // another attempt.
        QVERIFY_THROWS_EXCEPTION(FormError, FormReader::load(&form, write("file.json", content)));
        QVERIFY_THROWS_EXCEPTION(FormError, FormReader::load(&form, m_dir.filePath("missing.json")));
        // Would block the load, or read without end.
        QVERIFY_THROWS_EXCEPTION(FormError, FormReader::load(&form, "/dev/zero"));
        // Opening a named pipe for reading normally waits until someone opens it for writing,
        // which nobody does here; the reader has to refuse it without waiting.
        const QString pipe = m_dir.filePath("pipe.json");
        // The folder lasts for the whole run, so from the second row on the pipe is already there
        // and mkfifo would fail.
        if (!QFileInfo::exists(pipe))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(FormError, FormReader::load(&form, pipe));
    }

    void radioButtonsCheckFromCode()
    {
        // The shared parent puts the two buttons in one group, where checking one clears the
        // other. It also deletes them when the test ends.
        QWidget parent;
        auto *a = new TRadioButton(&parent);
        auto *b = new TRadioButton(&parent);
        int bClicks = 0;
        b->SetOnClick([&](QObject *) { ++bClicks; });
        a->SetChecked(true);
        // Checking from code raises the click event as a user's click would, but only when the
        // state changes.
        b->SetChecked(true);
        QVERIFY(!a->Checked());
        QCOMPARE(bClicks, 1);
        b->SetChecked(true); // already checked: nothing
        QCOMPARE(bClicks, 1);
    }

    // Clicking a checked item runs its handler but does not change the mark by itself; a handler
    // that wants it changed has to do so.
    void menuCheckFollowsOnlyTheHandler()
    {
        TMenuItem item;
        int clicks = 0;
        item.SetOnClick([&](QObject *) { ++clicks; });
        item.SetChecked(true);
        // A checkable QAction flips its own mark when triggered. The handler here only counts, so
        // the mark must still be set afterwards, in the item and in the action alike.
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
        // The default button answers Enter and the cancel button Escape.
        ok->SetDefault(true);
        cancel->SetCancel(true);
        int okClicks = 0, cancelClicks = 0;
        ok->SetOnClick([&](QObject *) { ++okClicks; });
        cancel->SetOnClick([&](QObject *) { ++cancelClicks; });
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The keys go to the form and not to a button, so it is the form that has to pass them on
        // to the right one.
        QTest::keyClick(&form, Qt::Key_Escape);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(cancelClicks, 1);
        QCOMPARE(okClicks, 1);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // Declared after the application, so it is destroyed first, and its temporary folder is
    // removed with it.
    TestFormReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formreader.moc"
