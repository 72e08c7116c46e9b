#pragma once

#include <QList>
#include <QString>
#include <optional>

// Groups of outputs of which at most one is energised: energising one first
// de-energises the others of its group.
class Interlock
{
public:
    // "0,1 2,3": groups separated by blanks, outputs by commas. Nothing, and
    // problem says why, for a bad output, a group of one, or an output in
    // two groups.
    static std::optional<Interlock> parse(const QString &text, QString &problem);

    // The other outputs of the output's group; none when it is in none.
    QList<int> partners(int output) const;

private:
    QList<QList<int>> m_groups;
};
