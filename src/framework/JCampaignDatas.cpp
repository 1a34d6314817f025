/*
 * Builds the campaign table lazily from embedded data. The first lookup reads each record into an
 * object keyed by id and counts the records in CAMPAIGN_MAX_NUM. clear drops the table and resets
 * the count, so the next lookup reloads everything.
 */
#include "framework/JCampaignDatas.h"

#include "framework/DataFileFields.h"
#include "framework/JEmbedClassPbjData.h"

namespace marbek {

void JCampaignDatas::initData() {
    using F = DataFileFields;
    // An engaged optional, even one holding no entries, means loading has already run.
    if (_datas) return;
    _datas.emplace();
    const auto root = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_CAMPAIGN);
    const size_t n = F::recordCount(root);
    for (size_t i = 0; i < n; ++i) {
        const auto r = F::record(root, i);
        // Null records are skipped and not counted.
        if (!r) continue;
        const int id = F::integer(r, "id");
        (*_datas)[id] = rt::Object::make({{"id", id},
                                          {"name", F::text(r, "name")},
                                          {"title", F::text(r, "title")},
                                          {"imageUrl", F::text(r, "imageUrl")},
                                          {"touchUrl", F::text(r, "touchUrl")},
                                          {"width", F::integer(r, "width")},
                                          {"height", F::integer(r, "height")},
                                          {"fullView", F::integer(r, "fullView")}});
        // Counting starts from the current value: after clear() sets it to -1, loading 3 records
        // leaves it at 2.
        ++CAMPAIGN_MAX_NUM;
    }
}

std::shared_ptr<rt::Object> JCampaignDatas::getCampaignById(int t_id) {
    initData();
    auto it = _datas->find(t_id);
    // An unknown id answers nullptr rather than throwing.
    return it == _datas->end() ? nullptr : it->second;
}

void JCampaignDatas::clear() {
    _datas.reset();
    CAMPAIGN_MAX_NUM = -1;
}

}  // namespace marbek
