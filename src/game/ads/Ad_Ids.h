#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace game {

// The ad configuration: the networks' unit and application ids, the links and the switches of the
// optional banners. Game data, read from the asset "Ad_Ids" (assets/Ad_Ids.json), never written.
class Ad_Ids {
public:
    static inline std::shared_ptr<Ad_Ids> Localinstance;

    static constexpr const char* kAssetName = "Ad_Ids";
    static constexpr const char* kAssetFile = "Ad_Ids.json";

    std::string AdmobBannerId;
    std::string AdmobInterstitialId;
    std::string AdmobLargeBannerId;
    std::string AdmobRewardedVideoID;
    std::string AppId;
    std::string heyzappid;
    std::string MoreLink;
    std::string Privacy;
    bool RectangularBanner = false;
    bool ShowDebugs = false;
    bool SmartBanner = false;
    std::string orvaneid;

    // The configuration, loaded on first use. Missing or damaged: nothing (the reason is logged
    // once), and there are no adverts; a later call tries again.
    static std::shared_ptr<Ad_Ids> Instance(eng::Engine& engine);

    // Reads the asset's text: a JSON object with every field above, each of its type. Nothing, with
    // the reason in `why`, when the text is not such an object.
    static std::shared_ptr<Ad_Ids> parse(const std::string& text, std::string& why);
};

// The ShowDebugs switch of the loaded configuration; off when there is none.
bool adDebugs(eng::Engine& engine);

}  // namespace game
