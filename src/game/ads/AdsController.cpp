/*
 * Runs the banners, the interstitial and the plain Orvane video behind one facade that survives
 * scene loads. InitializeAdMob starts the network and requests the adverts; the show and hide
 * calls then act on whatever those requests left in the fields, and do nothing on an empty one.
 * Unit ids and banner switches come from the Ad_Ids configuration, without which nothing is
 * requested. Network events come back through handlers that write log lines.
 */
#include "game/ads/AdsController.h"

#include "game/ads/Ad_Ids.h"

namespace game {

AdsController* AdsController::Instance(eng::Engine& engine) {
    // A caller may get here before the facade's Awake has run, so the object found is registered
    // and kept across scene loads just as Awake would do it.
    if (!_instance) {
        if (AdsController* found = engine.FindObjectOfType<AdsController>()) {
            _instance.reset(found);
            found->gameObject().DontDestroyOnLoad();
        }
    }
    return _instance.get();
}

void AdsController::Awake() {
    // Three cases: the first facade registers itself, a second one destroys its own object, and
    // one already registered by Instance needs nothing more.
    if (!_instance) {
        _instance.reset(this);
        gameObject().DontDestroyOnLoad();
    } else if (_instance.get() != this) {
        engine().Destroy(gameObject());
    }
}

void AdsController::OnDestroy() {
    // A duplicate facade that never requested anything has empty fields, so its destruction leaves
    // the registered facade's adverts alone. The rewarded video is not destroyed here because the
    // network owns it.
    for (auto* banner : {&bannerView, &bannerViewSmart, &bannerViewLarge})
        if (*banner) (*banner)->Destroy();
    if (interstitial) interstitial->Destroy();
}

std::shared_ptr<Ad_Ids> AdsController::config() { return Ad_Ids::Instance(engine()); }

void AdsController::log(const std::string& line) { engine().log().debug(line); }

void AdsController::InitializeAdMob() {
    eng::AdMobSdk* sdk = eng::adMob(engine());
    auto ids = config();
    // Only the absent network is warned about here; the configuration's loader logs its own
    // reason.
    if (!sdk || !ids) {
        if (!sdk) engine().log().warn("ads: no AdMob network in this run; no banners or interstitials");
        return;
    }
    // The network is initialised before anything is requested from it.
    sdk->Initialize(ids->AppId);
    InitializeAdMobRewardedVideo();
    RequestBanner();
    RequestBannerLarge();
    RequestBannerSmart();
    RequestInterstitial();
    // Hiding comes after the requests because it needs the banner objects to exist. The large and
    // smart banners thus start hidden while the plain one is left as requested; a banner switched
    // off in the configuration has an empty field and is skipped.
    HideAdMobBannerLarge();
    HideAdMobBannerSmart();
}

void AdsController::InitializeOrvaneAds() {
    eng::OrvaneSdk* sdk = eng::orvane(engine());
    auto ids = config();
    // The isInitialized test makes repeated calls harmless: the network is started once, however
    // often a scene asks.
    if (!sdk || !ids || sdk->isInitialized()) return;
    sdk->Initialize(ids->orvaneid, false);
}

// Replaces the banner held in the given field, which is passed by reference so that one routine
// serves all three. Without a network the field is left untouched; if creation yields nothing it
// ends up empty, and later show and hide calls pass over it.
void AdsController::requestBanner(std::shared_ptr<eng::BannerView>& field, const std::string& unitId, eng::AdSize size,
                                  eng::AdPosition position) {
    eng::AdMobSdk* sdk = eng::adMob(engine());
    if (!sdk) return;
    // The old banner is destroyed explicitly before its pointer is overwritten, as the facade
    // would otherwise have no way left to remove it.
    if (field) field->Destroy();
    field = sdk->CreateBannerView(unitId, size, position);
    if (!field) return;
    field->LoadAd(eng::AdRequest::Builder().Build());
    // The banners share their handlers, so their lines do not say which banner it was.
    field->OnAdLoaded += handler(&AdsController::HandleOnAdLoaded);
    field->OnAdFailedToLoad += handler(&AdsController::HandleOnAdFailedToLoad);
    field->OnAdOpening += handler(&AdsController::HandleOnAdOpened);
    field->OnAdClosed += handler(&AdsController::HandleOnAdClosed);
    field->OnAdLeavingApplication += handler(&AdsController::HandleOnAdLeavingApplication);
}

void AdsController::RequestBanner() {
    if (auto ids = config()) requestBanner(bannerView, ids->AdmobBannerId, eng::AdSize::Banner, eng::AdPosition::Top);
}

void AdsController::RequestBannerLarge() {
    auto ids = config();
    if (!ids || !ids->RectangularBanner) return;
    requestBanner(bannerViewLarge, ids->AdmobLargeBannerId, eng::AdSize::MediumRectangle, eng::AdPosition::BottomRight);
}

void AdsController::RequestBannerSmart() {
    auto ids = config();
    if (!ids || !ids->SmartBanner) return;
    // Uses the same unit id and top position as the plain banner; only the size differs.
    requestBanner(bannerViewSmart, ids->AdmobBannerId, eng::AdSize::SmartBanner, eng::AdPosition::Top);
}

void AdsController::show(const std::shared_ptr<eng::BannerView>& banner) {
    if (banner) banner->Show();
}

void AdsController::hide(const std::shared_ptr<eng::BannerView>& banner) {
    if (banner) banner->Hide();
}

void AdsController::ShowAdMobBanner() { show(bannerView); }
void AdsController::HideAdMobBanner() { hide(bannerView); }

void AdsController::ShowAdMobBannerLarge() {
    // The switch is checked again when showing, whereas hiding needs no configuration and works
    // even when none can be loaded.
    if (auto ids = config(); ids && ids->RectangularBanner) show(bannerViewLarge);
}
void AdsController::HideAdMobBannerLarge() { hide(bannerViewLarge); }

void AdsController::ShowAdMobBannerSmart() {
    if (auto ids = config(); ids && ids->SmartBanner) show(bannerViewSmart);
}
void AdsController::HideAdMobBannerSmart() { hide(bannerViewSmart); }

void AdsController::RequestInterstitial() {
    eng::AdMobSdk* sdk = eng::adMob(engine());
    auto ids = config();
    if (!sdk || !ids) return;
    // One interstitial is held at a time, so a new request discards the previous one, loaded or
    // not.
    if (interstitial) interstitial->Destroy();
    interstitial = sdk->CreateInterstitial(ids->AdmobInterstitialId);
    if (!interstitial) return;
    // Handlers before the load: an answer that comes at once is not missed.
    interstitial->OnAdLoaded += handler(&AdsController::HandleInterstitialLoaded);
    interstitial->OnAdFailedToLoad += handler(&AdsController::HandleInterstitialFailedToLoad);
    interstitial->OnAdOpening += handler(&AdsController::HandleInterstitialOpened);
    interstitial->OnAdClosed += handler(&AdsController::HandleInterstitialClosed);
    interstitial->OnAdLeavingApplication += handler(&AdsController::HandleInterstitialLeftApplication);
    interstitial->LoadAd(eng::AdRequest::Builder().Build());
}

void AdsController::ShowAdmobInterstitial() {
    if (!interstitial || !interstitial->IsLoaded()) return;
    interstitial->Show();
    // The next interstitial is requested as soon as this one is shown. The field then holds a new
    // object, and further calls return at the loaded test until its load has finished.
    RequestInterstitial();
}

void AdsController::OrvaneVideo() {
    eng::OrvaneSdk* sdk = eng::orvane(engine());
    if (sdk && sdk->IsReady()) sdk->Show();
}

void AdsController::Interstitial_orvane() {
    eng::OrvaneSdk* sdk = eng::orvane(engine());
    // AdMob comes first and Orvane is the substitute; Orvane_Interstitial tries them the other way
    // round. At most one advert is shown, and none when neither is ready.
    if (interstitial && interstitial->IsLoaded()) ShowAdmobInterstitial();
    else if (sdk && sdk->IsReady()) OrvaneVideo();
}

void AdsController::Orvane_Interstitial() {
    eng::OrvaneSdk* sdk = eng::orvane(engine());
    if (sdk && sdk->IsReady()) OrvaneVideo();
    else if (interstitial && interstitial->IsLoaded()) ShowAdmobInterstitial();
}

void AdsController::HandleOnAdLoaded(const void*, const eng::AdEventArgs&) { log("HandleAdLoaded event received"); }
void AdsController::HandleOnAdFailedToLoad(const void*, const eng::AdFailedToLoadEventArgs& args) {
    // The network's message is the only detail kept of a failed banner load; no new request is
    // made from here.
    log("HandleFailedToReceiveAd event received with message: " + args.Message);
}
void AdsController::HandleOnAdOpened(const void*, const eng::AdEventArgs&) { log("HandleAdOpened event received"); }
void AdsController::HandleOnAdClosed(const void*, const eng::AdEventArgs&) { log("HandleAdClosed event received"); }
void AdsController::HandleOnAdLeavingApplication(const void*, const eng::AdEventArgs&) {
    log("HandleAdLeavingApplication event received");
}
void AdsController::HandleInterstitialLoaded(const void*, const eng::AdEventArgs&) {
    log("HandleInterstitialLoaded event received");
}
void AdsController::HandleInterstitialFailedToLoad(const void*, const eng::AdFailedToLoadEventArgs& args) {
    log("HandleInterstitialFailedToLoad event received with message: " + args.Message);
}
void AdsController::HandleInterstitialOpened(const void*, const eng::AdEventArgs&) {
    log("HandleInterstitialOpened event received");
}
void AdsController::HandleInterstitialClosed(const void*, const eng::AdEventArgs&) {
    // Closing starts no request, since ShowAdmobInterstitial has already made the next one.
    log("HandleInterstitialClosed event received");
}
void AdsController::HandleInterstitialLeftApplication(const void*, const eng::AdEventArgs&) {
    log("HandleInterstitialLeftApplication event received");
}

}  // namespace game
