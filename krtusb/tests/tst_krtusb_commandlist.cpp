// The manual page and the README list the krtusb tool's commands as its
// command table does: each command with the same synopsis, and no other.
#include "CommandList.h"

#include <QtTest>

namespace {

// Synopsis by command name, in the document's order of appearance.
using Documented = QList<std::pair<QString, QString>>;

// A synopsis as a document writes it; alternative spellings of a command
// ("help, --help, -h") follow its first one and are not compared.
std::pair<QString, QString> entryOf(QString synopsis)
{
    synopsis = synopsis.section(QStringLiteral(", "), 0, 0).simplified();
    return {synopsis.section(' ', 0, 0), synopsis};
}

// The words of a macro line, a quoted argument being one word.
QStringList macroArguments(const QString &line)
{
    QStringList words;
    static const QRegularExpression word(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    for (const QRegularExpressionMatch &match : word.globalMatch(line))
        words.append(match.hasCaptured(1) ? match.captured(1) : match.captured(2));
    return words;
}

// The text a tag line of the manual page shows: font changes dropped, the
// arguments of an alternating-font macro (.BR, .BI, ...) run together.
QString manText(const QString &line)
{
    QString text = line;
    if (line.startsWith('.')) {
        QStringList words = macroArguments(line);
        const QString macro = words.takeFirst();
        text = words.join(macro.size() == 3 ? QString() : QStringLiteral(" "));
    }
    static const QRegularExpression fontChange(QStringLiteral(R"(\\f[BIRP])"));
    return text.remove(fontChange).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// The tags of the COMMANDS section's tagged paragraphs.
Documented manPageCommands(const QString &page)
{
    Documented commands;
    const QStringList lines = page.split('\n');
    const qsizetype start = lines.indexOf(QStringLiteral(".SH COMMANDS"));
    for (qsizetype i = start + 1; start >= 0 && i + 1 < lines.size() && !lines[i].startsWith(".SH "); ++i)
        if (lines[i] == QLatin1String(".TP"))
            commands.append(entryOf(manText(lines[i + 1])));
    return commands;
}

// The first column of the table under the README's heading for the tool.
Documented readmeCommands(const QString &readme)
{
    Documented commands;
    const QStringList lines = readme.split('\n');
    const qsizetype start = lines.indexOf(QStringLiteral("## The `krtusb` tool"));
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && !lines[i].startsWith("## "); ++i) {
        static const QRegularExpression row(QStringLiteral(R"(^\| `krtusb ((?:[^|\\]|\\.)*?) \|)"));
        const QRegularExpressionMatch match = row.match(lines[i]);
        if (match.hasMatch())
            commands.append(entryOf(match.captured(1).remove('`').replace(QStringLiteral("\\|"), QStringLiteral("|"))));
    }
    return commands;
}

// What a document's command list gets wrong, one line per problem.
QStringList problemsOf(const Documented &documented)
{
    QStringList problems;
    QHash<QString, QString> byName;
    for (const auto &[name, synopsis] : documented)
        if (byName.contains(name))
            problems.append(QStringLiteral("lists %1 twice").arg(name));
        else
            byName.insert(name, synopsis);
    for (const krtusb::CommandEntry &command : krtusb::kCommands) {
        const QString name = QString::fromLatin1(command.name.data(), command.name.size());
        const QString synopsis = QString::fromStdString(krtusb::synopsisOf(command));
        if (!byName.contains(name))
            problems.append(QStringLiteral("lacks \"%1\"").arg(synopsis));
        else if (const QString given = byName.take(name); given != synopsis)
            problems.append(QStringLiteral("gives \"%1\" where the tool has \"%2\"").arg(given, synopsis));
    }
    for (const auto &[name, synopsis] : documented)
        if (byName.remove(name))
            problems.append(QStringLiteral("lists \"%1\", which the tool does not have").arg(synopsis));
    return problems;
}

QString fileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestKrtusbCommandList : public QObject
{
    Q_OBJECT

private slots:
    void documentsListTheToolsCommands_data();
    void documentsListTheToolsCommands();
    void namesWhatADocumentGetsWrong();
};

void TestKrtusbCommandList::documentsListTheToolsCommands_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Documented>("documented");
    QTest::newRow("manual page") << KRTUSB_MAN_PAGE << manPageCommands(fileText(KRTUSB_MAN_PAGE));
    QTest::newRow("README") << KRTUSB_README << readmeCommands(fileText(KRTUSB_README));
}

void TestKrtusbCommandList::documentsListTheToolsCommands()
{
    QFETCH(QString, path);
    QFETCH(Documented, documented);
    const QStringList problems = problemsOf(documented);
    QVERIFY2(problems.isEmpty(), qPrintable(path + ":\n  " + problems.join("\n  ")));
}

// A page that misses a command, has another's synopsis wrong and adds one
// the tool lacks is told so in those words.
void TestKrtusbCommandList::namesWhatADocumentGetsWrong()
{
    QString page = fileText(KRTUSB_MAN_PAGE);
    page.replace(QStringLiteral(".TP\n.B paths\n"), QStringLiteral(".TP\n.B pathz\n"));
    page.replace(QStringLiteral(".BI unplug \" DEVICE\""), QStringLiteral(".B unplug"));
    const QStringList problems = problemsOf(manPageCommands(page));
    QCOMPARE(problems,
             (QStringList{"gives \"unplug\" where the tool has \"unplug DEVICE\"", "lacks \"paths\"",
                          "lists \"pathz\", which the tool does not have"}));
}

QTEST_GUILESS_MAIN(TestKrtusbCommandList)
#include "tst_krtusb_commandlist.moc"
