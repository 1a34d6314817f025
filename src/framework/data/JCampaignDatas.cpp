#include "framework/data/JCampaignDatas.h"

#include <vector>

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

int JCampaignDatas::CAMPAIGN_MAX_NUM = -1;
KeyedTable<> JCampaignDatas::_datas;

namespace {

// The table is built from the data texts, which a fresh start forgets; it forgets the table with them.
const rt::ResetStatic resetsTable{&JCampaignDatas::clear};

}  // namespace

namespace {

using R = RecordTable;

// Made at load time: the reader below runs on the background worker.
const std::vector<R::Field> fields = {
    R::integer("id"), R::text("name"), R::text("title"), R::text("imageUrl"), R::text("touchUrl"),
    R::integer("width"), R::integer("height"), R::integer("fullView")};

// The list is read whole: any id may be asked for, and every record counts.
RecordsById readList(const std::shared_ptr<rt::XML>& list) { return RecordsById::of(R::read(list, fields)); }

// A remote list may hold thousands of campaigns (as many as its answer
// limit allows): they are read where the list is parsed, not on the frame
// that opens the wall.
const bool readAhead = readTableAhead<RecordsById>(JEmbedClassPbjData::TYPE_CAMPAIGN, &readList);

}  // namespace

void JCampaignDatas::initData() {
    (void)readAhead;
    if (_datas.built()) return;
    const auto& rows =
        _datas.build([] { return takeOrRead<RecordsById>(JEmbedClassPbjData::TYPE_CAMPAIGN, &readList); });
    CAMPAIGN_MAX_NUM += rows.records;
}

std::shared_ptr<rt::Object> JCampaignDatas::getCampaignById(int t_id) {
    initData();
    return _datas.rows().find(t_id);
}

void JCampaignDatas::clear() {
    _datas.clear();
    CAMPAIGN_MAX_NUM = -1;
}

}  // namespace marbek
