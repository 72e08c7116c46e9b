#pragma once

#include <QString>
#include <QStringList>

// The families to ask the toolkit for when a layout names a font. A Windows
// face that layouts are measured for is replaced by a packaged face of close
// metrics, so that their texts fit their boxes. A family this system lacks
// is matched by the toolkit through a full fallback sort for every size and
// style made from it; checking once whether it is installed sends such
// names straight to the default family, which is what the sort ends on for
// the window fonts the layouts name.
class FontFamilies
{
public:
    // The face every window's text starts with.
    static QString windowFont() { return QStringLiteral("MS Sans Serif"); }

    static QStringList forName(const QString &name);
    // The face asked for in place of name: itself unless it has a stand-in.
    static QString standIn(const QString &name);
};
