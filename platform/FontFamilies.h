#pragma once

#include <QString>
#include <QStringList>

// The families to ask the toolkit for when a layout names a font. A family
// this system lacks is matched by the toolkit through a full fallback sort
// for every size and style made from it; checking once whether it is
// installed sends such names straight to the default family, which is what
// the sort ends on for the window fonts the layouts name.
class FontFamilies
{
public:
    static QStringList forName(const QString &name);
};
