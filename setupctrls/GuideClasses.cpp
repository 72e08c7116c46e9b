/*
 * Registers the guide's types with ClassRegistry, four through addControl and the supporter
 * through addComponent; a new guide type needs its own line in registerAll.
 */
#include "GuideClasses.h"

#include "ClassRegistry.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"

namespace GuideClasses {

void registerAll()
{
    ClassRegistry::addControl<TBoardImage>();
    ClassRegistry::addControl<TBoardHighlight>();
    ClassRegistry::addControl<TRadioPanel>();
    ClassRegistry::addControl<TThreeJumper>();
    ClassRegistry::addComponent<TSetupSupporter>();
}

} // namespace GuideClasses
