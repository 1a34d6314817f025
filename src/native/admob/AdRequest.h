#pragma once
// The ad request every new banner and interstitial of the own ad extension is
// loaded with: the targeting in force when the ad was made. Targeting set
// later does not change a request already built.
#include <string>
#include <vector>

namespace marbek::admob {

struct AdRequest {
    enum class Gender { Unknown, Male, Female };
    Gender gender = Gender::Unknown;
    bool hasBirthday = false;
    int birthYear = 0, birthMonth = 0, birthDay = 0;
    bool childDirectedTagged = false;  // tagged at all
    bool childDirected = false;
    bool testMode = false;
    std::vector<std::string> testDevices;
};

}  // namespace marbek::admob
