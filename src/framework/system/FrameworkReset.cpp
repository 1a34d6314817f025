/*
 * Gathers every framework static reset into one handler and hooks it into the loop's reset.
 */
#include "framework/system/FrameworkReset.h"

#include "framework/data/DataReset.h"

#include "framework/system/JConfig.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JDocument.h"
#include "framework/system/JSystemManager.h"
#include "rt/system/Loop.h"

namespace marbek {

void resetFramework() {
    JSystemManager::reset();
    JDispatcher::reset();
    JDocument::resetTrace();
    JConfig::resetToLoadValues();
    resetDataTables();
}

void registerFrameworkReset() {
    // A local static is initialised once per process, so the comma expression calls
    // addResetHandler only on the first call.
    static const bool registered = (rt::Loop::instance().addResetHandler(&resetFramework), true);
    (void)registered;
}

}  // namespace marbek
