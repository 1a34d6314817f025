#include "framework/data/JCampaignDatas.h"

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"

namespace marbek {

void JCampaignDatas::initData() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"), R::text("name"), R::text("title"), R::text("imageUrl"), R::text("touchUrl"),
        R::integer("width"), R::integer("height"), R::integer("fullView")};
    if (_datas) return;
    _datas.emplace();
    for (const auto& rec : R::read(JEmbedClassPbjData::TYPE_CAMPAIGN, fields)) {
        (*_datas)[rec->get("id").toInt32()] = rec;
        ++CAMPAIGN_MAX_NUM;
    }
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
