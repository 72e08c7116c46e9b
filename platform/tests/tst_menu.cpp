#include "TMainMenu.h"
#include "TMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// "+N@I" inserts item N at index I of the level; "-N" removes item N.
struct Step
{
    bool insert;
    int item;
    int index;
};

QList<Step> stepsOf(const QString &script)
{
    QList<Step> steps;
    for (const QString &word : script.split(' ', Qt::SkipEmptyParts)) {
        if (word.startsWith('+')) {
            const QStringList parts = word.mid(1).split('@');
            steps.append({true, parts[0].toInt(), parts[1].toInt()});
        } else {
            steps.append({false, word.mid(1).toInt(), 0});
        }
    }
    return steps;
}

QList<QAction *> actionsOf(const TMenuItem *level)
{
    QList<QAction *> actions;
    for (int i = 0; i < level->Count(); ++i)
        actions.append(level->Items(i)->Action());
    return actions;
}

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void shownActionsFollowTheItems_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("appended") << "+0@0 +1@1 +2@2";
        QTest::newRow("each in front") << "+0@0 +1@0 +2@0";
        QTest::newRow("into the middle") << "+0@0 +1@1 +2@1 +3@2";
        QTest::newRow("index past the end") << "+0@5 +1@9";
        QTest::newRow("removed and put back elsewhere") << "+0@0 +1@1 +2@2 -0 +0@1";
        QTest::newRow("moved by inserting again") << "+0@0 +1@1 +2@2 +2@0";
        QTest::newRow("emptied and refilled") << "+0@0 +1@0 -0 -1 +1@0";
    }

    // The menus the toolkit shows hold the items' actions in the items'
    // order after any sequence of changes, at the top level (the bar) and
    // further down (a submenu).
    void shownActionsFollowTheItems()
    {
        QFETCH(QString, script);
        TMainMenu menu;
        QMenuBar bar;
        menu.AttachTo(&bar);
        auto *file = new TMenuItem(&menu);
        file->SetCaption("&File");
        menu.Items()->Add(file);
        const auto item = [&menu](const QString &caption) {
            auto *made = new TMenuItem(&menu);
            made->SetCaption(caption);
            return made;
        };
        TMenuItem *elsewhere = item("&Edit");
        QList<TMenuItem *> top, sub;
        for (int i = 0; i < 4; ++i) {
            top.append(item(QString("Top %1").arg(i)));
            sub.append(item(QString("Entry %1").arg(i)));
        }
        for (const Step &step : stepsOf(script)) {
            if (step.insert) {
                // The bar's level keeps "&File" first.
                menu.Items()->Insert(step.index + 1, top[step.item]);
                file->Insert(step.index, sub[step.item]);
            } else {
                // Out of the bar by going, out of the submenu by moving to
                // another level.
                delete top[step.item];
                top[step.item] = item(QString("Top %1").arg(step.item));
                elsewhere->Add(sub[step.item]);
            }
            QCOMPARE(bar.actions(), actionsOf(menu.Items()));
            QVERIFY(file->Action()->menu());
            QCOMPARE(file->Action()->menu()->actions(), actionsOf(file));
        }
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
