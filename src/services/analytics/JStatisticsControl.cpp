/*
 * Sends GET pings to counter URLs, each with a random query, and traces success or failure only
 * while the controller still exists.
 */
#include "services/analytics/JStatisticsControl.h"

#include "framework/utils/HTTP.h"
#include "framework/system/JControlManager.h"
#include "framework/data/JURLDatas.h"
#include "rt/core/Function.h"
#include "rt/system/Math.h"

namespace marbek {

std::shared_ptr<JStatisticsControl> JControlManager::StatisticsControl() { return getObject<JStatisticsControl>(); }

// The three counter URLs are copied from JURLDatas once, when the controller is made, so later
// changes there are not seen.
JStatisticsControl::JStatisticsControl()
    : TYPE_DAU(JURLDatas::URL_COUNTER_DAU),
      TYPE_INTERSTITIAL(JURLDatas::URL_COUNTER_INTERSTITIAL),
      TYPE_BANNER(JURLDatas::URL_COUNTER_BANNER) {}

void JStatisticsControl::initStatistics() { post(TYPE_DAU); }

void JStatisticsControl::post(const std::string& t_type) {
    auto request = HTTP::make("text", "get");
    // The request keeps itself alive until its answer; its callbacks hold the
    // controller weakly.
    std::weak_ptr<JStatisticsControl> weak = std::static_pointer_cast<JStatisticsControl>(shared_from_this());
    request->onComplete = rt::fn([weak, t_type] {
        if (auto self = weak.lock()) self->myTrace("统计xml成功", t_type);
    });
    // A random draw of 0.42 gives t_type + "?0.42", so each ping is a distinct URL.
    request->load(t_type + "?" + rt::numberToString(rt::Math::random()));
    request->onError = rt::fn([weak] {
        if (auto self = weak.lock()) self->myTrace("统计xml异常:");
    });
}

}  // namespace marbek
