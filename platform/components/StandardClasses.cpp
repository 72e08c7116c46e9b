/*
 * Registers the standard controls and components with the class registry. Most need only their
 * type, but a menu item gets a creation function of its own because it has to be added to a parent
 * item as well as given an owner.
 */
#include "StandardClasses.h"

#include "ClassRegistry.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TImage.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TRichEdit.h"
#include "TStatusBar.h"
#include "TTimer.h"

#include <stdexcept>

namespace StandardClasses {

void registerAll()
{
    ClassRegistry::addControl<TPanel>();
    ClassRegistry::addControl<TLabel>();
    ClassRegistry::addControl<TButton>();
    ClassRegistry::addControl<TRadioButton>();
    ClassRegistry::addControl<TEdit>();
    ClassRegistry::addControl<TMemo>();
    ClassRegistry::addControl<TRichEdit>();
    ClassRegistry::addControl<TListBox>();
    ClassRegistry::addControl<TGroupBox>();
    ClassRegistry::addControl<TStatusBar>();
    ClassRegistry::addControl<TImage>();
    ClassRegistry::addComponent<TTimer>();
    ClassRegistry::addComponent<TMainMenu>();
    ClassRegistry::add(TMenuItem::staticMetaObject.className(), [](TForm *owner, QObject *container) -> QObject * {
        // Stays null when the container is not a menu item; a main menu is then replaced by its
        // root item, so both cases end in the same Add.
        TMenuItem *parentItem = qobject_cast<TMenuItem *>(container);
        if (auto *menu = qobject_cast<TMainMenu *>(container))
            parentItem = menu->Items();
        // Checked before the item is created, so a wrong or null container leaves no stray item
        // with the owner.
        if (!parentItem)
            throw std::invalid_argument("a menu item can only be placed in a menu or another menu item");
        auto *item = new TMenuItem(owner);
        parentItem->Add(item);
        return item;
    });
}

} // namespace StandardClasses
