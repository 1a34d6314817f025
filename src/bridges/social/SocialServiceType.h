#pragma once
// The services the share sheet knows.
namespace marbek {

struct SocialServiceType {
    static constexpr const char* TWITTER = "Twitter";
    static constexpr const char* FACEBOOK = "Facebook";
    static constexpr const char* SINAWEIBO = "SinaWeibo";

    SocialServiceType() = delete;
};

}  // namespace marbek
