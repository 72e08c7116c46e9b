/*
 * Turns text into disjoint groups of output numbers and looks up, for one output, the rest of its
 * group. parse() refuses whatever would put an output into two groups, and partners() relies on
 * that.
 */
#include "Interlock.h"

#include <QSet>
#include <QStringList>
#include <krtusb/krtusb.h>

std::optional<Interlock> Interlock::parse(const QString &text, QString &problem)
{
    Interlock interlock;
    QSet<int> seen;
    for (const QString &group : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QList<int> outputs;
        for (const QString &word : group.split(QLatin1Char(','))) {
            bool ok = false;
            const int output = word.toInt(&ok);
            // Converting the number back catches spellings that toInt() takes, such as '01' or
            // '+1'. An empty word, as in '0,', already fails the conversion.
            if (!ok || word != QString::number(output) || output < 0 || output >= KRTUSB_OUTPUT_COUNT) {
                problem = QStringLiteral("'%1' in '%2' is not an output from 0 to 15").arg(word, group);
                return std::nullopt;
            }
            if (seen.contains(output)) {
                problem = QStringLiteral("output %1 is in two groups (or twice in one)").arg(output);
                return std::nullopt;
            }
            seen.insert(output);
            outputs.append(output);
        }
        if (outputs.size() < 2) {
            problem = QStringLiteral("group '%1' has one output; a group needs two or more").arg(group);
            return std::nullopt;
        }
        interlock.m_groups.append(outputs);
    }
    return interlock;
}

QList<int> Interlock::partners(int output) const
{
    // The first group that holds the output is the only one, since parse() lets no output in
    // twice.
    for (const QList<int> &group : m_groups)
        if (group.contains(output)) {
            QList<int> others = group;
            others.removeAll(output);
            return others;
        }
    return {};
}
