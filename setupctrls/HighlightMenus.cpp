/*
 * Finds and creates the main menu items under which highlights are listed. topLevelFor() is the
 * only function here that changes the menu: it looks for the kind's item by translated caption
 * and, failing that, makes one and inserts it in front of the kinds that must follow it. The
 * others only search. Captions serve as keys, so an item whose caption is changed is no longer
 * found.
 */
#include "HighlightMenus.h"

#include "ComponentNames.h"
#include "FormReader.h"
#include "HighlightStyle.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

#include <QCoreApplication>
#include <QStringList>

using Guide::THighlightType;

namespace {

// The top-level captions a new item of each kind goes in front of; Help is
// the window's own, from its layout data.
QStringList insertBefore(THighlightType type, const QObject *window)
{
    const QString help = FormReader::text(window, "&Help");
    // Each kind lists everything that must come after it, so the order holds whichever kind is
    // created first. With File, Options and Help present, Calibration goes in at index 1, before
    // Options.
    switch (type) {
    case THighlightType::htSettings:
        return {HighlightMenus::captionOf(THighlightType::htCalibration),
                HighlightMenus::captionOf(THighlightType::htOptions), help};
    case THighlightType::htCalibration:
        return {HighlightMenus::captionOf(THighlightType::htOptions), help};
    case THighlightType::htOptions:
        break;
    }
    return {help};
}

} // namespace

namespace HighlightMenus {

QObject *ownerOf(TMainMenu *menu) { return menu->parent() ? menu->parent() : menu; }

QString captionOf(THighlightType type)
{
    return QCoreApplication::translate("HighlightMenus", HighlightStyle::of(type).menuCaption);
}

TMenuItem *topLevel(const TMainMenu *menu, const QString &caption)
{
    const TMenuItem *items = menu->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Caption() == caption)
            return items->Items(i);
    return nullptr;
}

TMenuItem *topLevelFor(TMainMenu *menu, THighlightType type)
{
    const HighlightStyle &style = HighlightStyle::of(type);
    const QString caption = captionOf(type);
    if (TMenuItem *existing = topLevel(menu, caption))
        return existing;
    QObject *owner = ownerOf(menu);
    auto *item = new TMenuItem(owner);
    item->setObjectName(ComponentNames::unique(owner, QString::fromLatin1(style.menuNameWord)));
    item->SetCaption(caption);
    TMenuItem *items = menu->Items();
    const QStringList before = insertBefore(type, owner);
    // Stays at the count, which appends the item, when none of the listed captions is in the menu.
    int index = items->Count();
    for (int i = 0; i < items->Count(); ++i) {
        if (before.contains(items->Items(i)->Caption())) {
            index = i;
            break;
        }
    }
    items->Insert(index, item);
    return item;
}

TMenuItem *entry(const TMenuItem *item, const QString &title)
{
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Caption() == title)
            return item->Items(i);
    return nullptr;
}

TMenuItem *neighbour(const TMenuItem *from, int step)
{
    // The item must already sit in a parent; there is no test for null here.
    const TMenuItem *parent = from->Parent();
    const int count = parent->Count();
    const int start = parent->IndexOf(from);
    for (int k = 1; k < count; ++k) {
        // The remainder of a negative number is negative in C++, so the count is added before the
        // second remainder. From index 0 with step -1 and four entries, -1 becomes 3, the last
        // entry.
        TMenuItem *candidate = parent->Items(((start + k * step) % count + count) % count);
        if (candidate->OnClick())
            return candidate;
    }
    return const_cast<TMenuItem *>(from);
}

} // namespace HighlightMenus
