/*
 * resetFramework clears the framework's managers, configuration and cached data tables, and
 * registerFrameworkReset adds it once to the loop's reset handlers.
 */
#include "framework/FrameworkReset.h"

#include "framework/JCampaignDatas.h"
#include "framework/JClothingDatas.h"
#include "framework/JConfig.h"
#include "framework/JDispatcher.h"
#include "framework/JDocument.h"
#include "framework/JEmbedClassPbjData.h"
#include "framework/JGameConfig.h"
#include "framework/JLanguageDatas.h"
#include "framework/JSystemManager.h"
#include "framework/JTaskDatas.h"
#include "rt/system/Loop.h"

namespace marbek {

void resetFramework() {
    JSystemManager::reset();
    JDispatcher::reset();
    JDocument::resetTrace();
    JConfig::resetToLoadValues();
    JEmbedClassPbjData::clear();
    JGameConfig::clear();
    JLanguageDatas::clear();
    JTaskDatas::clear();
    JClothingDatas::clear();
    JCampaignDatas::clear();
}

void registerFrameworkReset() {
    // The initializer of a function-local static runs only once, so repeated calls register the
    // handler a single time.
    static const bool registered = (rt::Loop::instance().addResetHandler(&resetFramework), true);
    (void)registered;
}

}  // namespace marbek
