#pragma once
// Where a message goes, and the result codes the messaging service reports.
#include <cstdint>

namespace marbek {

struct WechatScene {
    static constexpr int32_t WXSceneSession = 0;   // a chat
    static constexpr int32_t WXSceneTimeline = 1;  // the timeline
    static constexpr int32_t WXSceneFavorite = 2;  // the favourites

    WechatScene() = delete;
};

struct WechatError {
    static constexpr int32_t WXSuccess = 0;
    static constexpr int32_t WXErrCodeCommon = -1;
    static constexpr int32_t WXErrCodeUserCancel = -2;
    static constexpr int32_t WXErrCodeSentFail = -3;
    static constexpr int32_t WXErrCodeAuthDeny = -4;
    static constexpr int32_t WXErrCodeUnsupport = -5;

    WechatError() = delete;
};

}  // namespace marbek
