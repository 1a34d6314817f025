#pragma once
// The controller manager: one getter per controller. A getter creates its
// controller on first use, registers it, and only then calls its
// init(data manager, view manager, this); every later use returns the same
// object. Because the object is registered before its init runs, a controller
// whose init asks for itself gets itself back, and one that asks for another
// controller creates that one first.
//
// Every getter of the game is declared here, but each is defined in the layer
// that owns its class (src/services, src/game), so that the framework never
// includes a higher layer: a getter's definition is one line,
//   std::shared_ptr<JBagControl> JControlManager::BagControl() { return getObject<JBagControl>(); }
// in the source file of that controller.
#include <memory>

#include "framework/system/JSuperMVCManager.h"
#include "framework/system/ManagerRef.h"

namespace marbek {

class JDataManager;
class JViewManager;

// The framework's controllers (defined in src/framework).
class JCtnControl;
class JLoadControl;
class JLocalControl;
class JSystemContorl;
// The services' controllers (defined in src/services).
class JAdControl;
class JCampaignControl;
class JFlurryControl;
class JGAnalyticsControl;
class JStatisticsControl;
class JRateAPPControl;
class JNotificationControl;
class JWeChatControl;
class JWeiboControl;
class JTwitterControl;
class JFacebookControl;
// The game's controllers (defined in src/game).
class JGameManagerControl;
class JSoundControl;
class JBgControl;
class JPlayerControl;
class JBagControl;
class JTaskControl;
class JAchievementControl;
class JLoginControl;
class JFreeCoinsControl;

class JControlManager : public JSuperMVCManager {
    MARBEK_CLASS("com.vornis.marbek.system", JControlManager)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view);

    std::shared_ptr<JSystemContorl> SystemContorl();
    std::shared_ptr<JCtnControl> CtnControl();
    std::shared_ptr<JLoadControl> LoadControl();
    std::shared_ptr<JLocalControl> LocalControl();

    std::shared_ptr<JAdControl> AdControl();
    std::shared_ptr<JCampaignControl> CampaignControl();
    std::shared_ptr<JFlurryControl> FlurryControl();
    std::shared_ptr<JGAnalyticsControl> GAnalyticsControl();
    std::shared_ptr<JStatisticsControl> StatisticsControl();
    std::shared_ptr<JRateAPPControl> RateAPPControl();
    std::shared_ptr<JNotificationControl> NotificationControl();
    std::shared_ptr<JWeChatControl> WeChatControl();
    std::shared_ptr<JWeiboControl> WeiboControl();
    std::shared_ptr<JTwitterControl> TwitterControl();
    std::shared_ptr<JFacebookControl> FacebookControl();

    std::shared_ptr<JGameManagerControl> GameManagerControl();
    std::shared_ptr<JSoundControl> SoundControl();
    std::shared_ptr<JBgControl> BgControl();
    std::shared_ptr<JPlayerControl> PlayerControl();
    std::shared_ptr<JBagControl> BagControl();
    std::shared_ptr<JTaskControl> TaskControl();
    std::shared_ptr<JAchievementControl> AchievementControl();
    std::shared_ptr<JLoginControl> LoginControl();
    std::shared_ptr<JFreeCoinsControl> FreeCoinsControl();

protected:
    template <class T>
    std::shared_ptr<T> getObject() {
        if (auto obj = getObjectByClass<T>()) return obj;
        auto obj = createObjectNyClass<T>();
        obj->init(_data.get(), _view.get(), std::static_pointer_cast<JControlManager>(shared_from_this()));
        return obj;
    }

private:
    ManagerRef<JDataManager> _data;
    ManagerRef<JViewManager> _view;
};

}  // namespace marbek
