#include "framework/data/JCampaignDatas.h"

#include <any>

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"

namespace marbek {

namespace {

using Table = std::map<int, std::shared_ptr<rt::Object>>;

// The list is read whole: any id may be asked for, and every record counts.
struct Read {
    Table byId;
    int records = 0;
};

Read readList(const std::shared_ptr<rt::XML>& list) {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"), R::text("name"), R::text("title"), R::text("imageUrl"), R::text("touchUrl"),
        R::integer("width"), R::integer("height"), R::integer("fullView")};
    Read out;
    for (auto& rec : R::read(list, fields)) {
        const int id = rec->get("id").toInt32();
        out.byId[id] = std::move(rec);
        ++out.records;
    }
    return out;
}

// A remote list may hold thousands of campaigns (as many as its answer
// limit allows): they are read where the list is parsed, not on the frame
// that opens the wall.
const bool readAhead = (JEmbedClassPbjData::readAheadWith(
                            JEmbedClassPbjData::TYPE_CAMPAIGN,
                            [](const std::shared_ptr<rt::XML>& list) { return std::any(std::make_shared<Read>(readList(list))); }),
                        true);

}  // namespace

void JCampaignDatas::initData() {
    (void)readAhead;
    if (_datas) return;
    _datas.emplace();
    std::shared_ptr<Read> read;
    if (std::any ahead = JEmbedClassPbjData::takeTable(JEmbedClassPbjData::TYPE_CAMPAIGN); ahead.has_value())
        read = std::any_cast<std::shared_ptr<Read>>(ahead);
    else
        read = std::make_shared<Read>(readList(JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_CAMPAIGN)));
    *_datas = std::move(read->byId);
    CAMPAIGN_MAX_NUM += read->records;
}

std::shared_ptr<rt::Object> JCampaignDatas::getCampaignById(int t_id) {
    initData();
    auto it = _datas->find(t_id);
    return it == _datas->end() ? nullptr : it->second;
}

void JCampaignDatas::clear() {
    _datas.reset();
    CAMPAIGN_MAX_NUM = -1;
}

}  // namespace marbek
