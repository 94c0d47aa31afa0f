// The ad facade's rewarded videos: the first network's shared video, whose reward is only logged,
// and the second network's "rewardedVideo" placement, which pays coins in the shop and revives the
// rider in the race.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/ads/AdsController.h"
#include "game/menus/shop.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/Prefs.h"
#include "game/ads/Ad_Ids.h"

namespace game {

namespace {

// The shortest text that reads back as the same number: 10 for ten, 2.5 for two and a half.
std::string general(double amount) {
    char buffer[32];
    // At least the whole part's digits, so that ten reads "10" and not "1e+01".
    const double whole = std::fabs(amount);
    int first = whole >= 1.0 && std::isfinite(whole) ? static_cast<int>(std::floor(std::log10(whole))) + 1 : 1;
    for (int digits = std::min(first, 17); digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, amount);
        if (std::strtod(buffer, nullptr) == amount) break;
    }
    return buffer;
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void AdsController::InitializeAdMobRewardedVideo() {
    eng::AdMobSdk* sdk = eng::adMob(engine());
    if (!sdk) return;
    auto video = sdk->RewardBasedVideo();
    rewardBasedVideo = video;
    if (!video) return;
    // The network's object outlives the scenes and the boot scene initialises again at every return:
    // it gets the facade's handlers once, not one more set each time.
    if (handlersOn_.lock() == video) return;
    handlersOn_ = video;
    video->OnAdLoaded += handler(&AdsController::HandleRewardBasedVideoLoaded);
    video->OnAdFailedToLoad += handler(&AdsController::HandleRewardBasedVideoFailedToLoad);
    video->OnAdOpening += handler(&AdsController::HandleRewardBasedVideoOpened);
    video->OnAdStarted += handler(&AdsController::HandleRewardBasedVideoStarted);
    video->OnAdRewarded += handler(&AdsController::HandleRewardBasedVideoRewarded);
    video->OnAdClosed += handler(&AdsController::HandleRewardBasedVideoClosed);
    video->OnAdLeavingApplication += handler(&AdsController::HandleRewardBasedVideoLeftApplication);
}

void AdsController::RequestRewardBasedVideo() {
    auto video = rewardBasedVideo.lock();
    auto ids = config();
    if (video && ids) video->LoadAd(eng::AdRequest::Builder().Build(), ids->AdmobRewardedVideoID);
}

bool AdsController::IsAdmobRewardedVideoReady() {
    auto video = rewardBasedVideo.lock();
    return video && video->IsLoaded();
}

void AdsController::ShowAdMobRewardedVideo() {
    auto video = rewardBasedVideo.lock();
    if (!video) return;
    if (video->IsLoaded()) video->Show();
    else RequestRewardBasedVideo();
}

bool AdsController::IsOrvaneRewardedVideoReady() {
    eng::OrvaneSdk* sdk = eng::orvane(engine());
    return sdk && sdk->IsReady(kOrvaneRewardedPlacement);
}

void AdsController::ShowOrvaneRewardedvideo() {
    if (IsOrvaneRewardedVideoReady()) {
        eng::orvane(engine())->Show(kOrvaneRewardedPlacement, {resultHandler(&AdsController::HandleShowResults)});
        return;
    }
    if (shop* s = shop::instance.get()) {
        setActive(s->InternetPanel, true);
        setActive(s->VideoPanel, false);
    }
}

void AdsController::HandleShowResults(eng::ShowResult result) {
    if (result != eng::ShowResult::Finished) return;
    eng::PrefsStore& store = prefs(*this);
    const int32_t coins = store.GetInt("coins", 0);
    // A balance at the top of the range stays there rather than wrapping round to a debt.
    const int32_t paid = coins > std::numeric_limits<int32_t>::max() - kVideoReward
                             ? std::numeric_limits<int32_t>::max()
                             : coins + kVideoReward;
    store.SetInt("coins", paid);
    store.Save();
    if (shop* s = shop::instance.get()) setActive(s->VideoPanel, false);
}

void AdsController::Rewarded_Video() {
    log("isorvane");
    if (IsOrvaneRewardedVideoReady()) {
        ShowOrvaneRewardedvideo();
        log("isorvane");
    }
}

bool AdsController::ShowReviveVideo() {
    if (!IsOrvaneRewardedVideoReady()) {
        log("revive video: no video is ready");
        return false;
    }
    eng::orvane(engine())->Show(kOrvaneRewardedPlacement, {resultHandler(&AdsController::HandleReviveVideoResults)});
    return true;
}

void AdsController::HandleReviveVideoResults(eng::ShowResult result) {
    if (result != eng::ShowResult::Finished) return;
    // A video that ends after the offer has closed (the race was left) must not revive the next race.
    if (!SimpleGUI::isWatchVideo) {
        log("revive video finished after the video offer closed; no revive");
        return;
    }
    eng::PrefsStore& store = prefs(*this);
    store.SetString("videoWatched", "True");
    store.Save();
}

void AdsController::HandleRewardBasedVideoLoaded(const void*, const eng::AdEventArgs&) {
    log("HandleRewardBasedVideoLoaded event received");
}
void AdsController::HandleRewardBasedVideoFailedToLoad(const void*, const eng::AdFailedToLoadEventArgs& args) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.Message);
}
void AdsController::HandleRewardBasedVideoOpened(const void*, const eng::AdEventArgs&) {
    log("HandleRewardBasedVideoOpened event received");
}
void AdsController::HandleRewardBasedVideoStarted(const void*, const eng::AdEventArgs&) {
    log("HandleRewardBasedVideoStarted event received");
}
void AdsController::HandleRewardBasedVideoRewarded(const void*, const eng::Reward& args) {
    log("HandleRewardBasedVideoRewarded event received for " + general(args.Amount) + " " + args.Type);
}
void AdsController::HandleRewardBasedVideoClosed(const void*, const eng::AdEventArgs&) {
    log("HandleRewardBasedVideoClosed event received");
}
void AdsController::HandleRewardBasedVideoLeftApplication(const void*, const eng::AdEventArgs&) {
    log("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace game
