/*
 * Assigns launch values to static fields of the race, menu, shop, scenery and advert classes,
 * which outlive any one scene or component. It touches neither the saved preferences nor fields
 * that belong to a single object. The values are written out by hand, so a changed starting value
 * in one of these classes has to be changed here as well.
 */
#include "game/state/LaunchState.h"

#include "game/ads/AdCallBacks.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/shop.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/scenery/CanvasMove.h"
#include "game/scenery/moveTires.h"

namespace game {

void resetClassWideFields() {
    // CanvasMove stands still while the pause, game-over, level-clear or stop flag is set, so one
    // left over would freeze the next run's scenery.
    SimpleGUI::IsPause = false;
    SimpleGUI::isGameOver = false;
    SimpleGUI::isLevelclear = false;
    SimpleGUI::isStop = false;
    SimpleGUI::isRevive = false;
    SimpleGUI::isRevived = false;
    SimpleGUI::isWatchVideo = false;
    SimpleGUI::reviveCount = 0;
    SimpleGUI::firstTime = true;

    MotorCamera::camCounter = 0;
    MotorCamera::isGameStart = false;
    MotorCamera::isactivecontrols = false;

    playerControl::instance.reset();
    playerControl::speed = 0.0f;
    playerControl::maxSpeed = 12.0f;
    // Autopilot presses no boost button while this is zero.
    playerControl::boost_speed = 0.0f;
    playerControl::isClicked = false;
    playerControl::playOnce = false;
    playerControl::hitOnce = true;
    playerControl::isBoost = false;
    playerControl::counter = 0;
    playerControl::isBreak = false;
    playerControl::isClear = false;
    playerControl::doOnce = false;

    playerPos::player_Pos = 0;
    playerPos::lastPos = 0;
    playerPos::playerAtLast = false;

    boostercollision::LifeCount = 0;
    boostercollision::boostCount = 0;
    coinCounter::newcounter = 0;
    // Shared by the wheel sets that are not traffic; a leftover 100 would keep them turning for up
    // to 100 updates without a push.
    moveTires::myspeed = 0.0f;

    shop::instance.reset();
    shop::isShop = false;
    shop::isModeScreen = false;
    shop::Cash = 0;
    shop::FirstTime = true;
    shop::notenoughCash = false;
    MainMenuScript::isQuit = false;

    AdsController::_instance.reset();
    Ad_Ids::Localinstance.reset();
    AdCallBacks::GlobalRefrence.reset();
    AdsManager::_instance.reset();
    AdsManager::nativeAdvancedPos = gameResolution::LandScape_Left;
}

}  // namespace game
