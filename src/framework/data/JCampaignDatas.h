#pragma once
// The remote cross-promotion campaign list (data file "CAMPAIGN"), taken on
// the first lookup.
//
// A campaign record is a plain object with the fields id, name, title,
// imageUrl, touchUrl, width, height and fullView. A list that arrived through
// JLoadControl::loadXML was read into records on the background worker with
// its parse; the first lookup takes those over. Otherwise it reads the stored
// text itself. The table is marked as built before its text is read, so a
// list that is missing or not XML fails the first lookup and leaves the table
// empty for the rest of the run.
#include <memory>

#include "framework/data/KeyedTable.h"
#include "rt/core/Value.h"

namespace marbek {

class JCampaignDatas {
public:
    JCampaignDatas() = delete;  // a static table

    // Starts at -1 and counts every campaign record parsed: the number of
    // records minus one, which is the highest id when the ids run from 0.
    static int CAMPAIGN_MAX_NUM;

    // The record of that id (the later of two records with one id); null when none.
    static std::shared_ptr<rt::Object> getCampaignById(int t_id);

    // Forgets the table (a fresh start of the system; tests).
    static void clear();

private:
    static void initData();

    static KeyedTable<> _datas;
};

}  // namespace marbek
