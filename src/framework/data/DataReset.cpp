/*
 * Clears every static data text and every table built from one, and hooks that clearing into the
 * loop's reset.
 */
#include "framework/data/DataReset.h"

#include "framework/data/JCampaignDatas.h"
#include "framework/data/JClothingDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/data/JTaskDatas.h"
#include "rt/system/Loop.h"

namespace marbek {

void resetDataTables() {
    JEmbedClassPbjData::clear();
    JGameConfig::clear();
    JLanguageDatas::clear();
    JTaskDatas::clear();
    JClothingDatas::clear();
    JCampaignDatas::clear();
}

void registerDataReset() {
    // The static's initializer runs only on the first call, so repeated calls register the handler
    // once.
    static const bool registered = (rt::Loop::instance().addResetHandler(&resetDataTables), true);
    (void)registered;
}

}  // namespace marbek
