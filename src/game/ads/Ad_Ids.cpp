/*
 * Loads the ad configuration from its JSON asset and keeps it in a shared static. Instance returns
 * the kept object, or reads the file and hands the text to parse, which accepts it only when every
 * field is present with the right type. The reason for a failure travels back through `why` to a
 * single log line. adDebugs takes the same path, so asking for the debug switch can itself trigger
 * the load.
 */
#include "game/ads/Ad_Ids.h"

#include <nlohmann/json.hpp>

#include "platform/services/AssetFolder.h"

namespace game {

namespace {

// Meant for bool and std::string: any T other than bool is checked as a text. Nothing is
// converted, so "ShowDebugs": 1 is refused with "the field ShowDebugs is not true or false". `out`
// is written only on success.
template <class T>
bool field(const nlohmann::json& j, const char* name, T& out, std::string& why) {
    auto it = j.find(name);
    if (it == j.end()) {
        why = std::string("the field ") + name + " is missing";
        return false;
    }
    const bool right = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (!right) {
        why = std::string("the field ") + name + (std::is_same_v<T, bool> ? " is not true or false" : " is not a text");
        return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

std::shared_ptr<Ad_Ids> Ad_Ids::parse(const std::string& text, std::string& why) {
    // The false argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next, instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "it is not valid JSON";
        return nullptr;
    }
    if (!j.is_object()) {
        why = "it is not a JSON object";
        return nullptr;
    }
    auto ids = std::make_shared<Ad_Ids>();
    // The chain stops at the first bad field, so `why` names that one, and the partly filled
    // object is dropped.
    const bool ok = field(j, "AdmobBannerId", ids->AdmobBannerId, why) &&
                    field(j, "AdmobInterstitialId", ids->AdmobInterstitialId, why) &&
                    field(j, "AdmobLargeBannerId", ids->AdmobLargeBannerId, why) &&
                    field(j, "AdmobRewardedVideoID", ids->AdmobRewardedVideoID, why) &&
                    field(j, "AppId", ids->AppId, why) && field(j, "heyzappid", ids->heyzappid, why) &&
                    field(j, "MoreLink", ids->MoreLink, why) && field(j, "Privacy", ids->Privacy, why) &&
                    field(j, "RectangularBanner", ids->RectangularBanner, why) &&
                    field(j, "ShowDebugs", ids->ShowDebugs, why) && field(j, "SmartBanner", ids->SmartBanner, why) &&
                    field(j, "orvaneid", ids->orvaneid, why);
    return ok ? ids : nullptr;
}

std::shared_ptr<Ad_Ids> Ad_Ids::Instance(eng::Engine& engine) {
    // Only a success is kept. After a failure each call reads the file again, which is why the
    // error below is guarded by firstReport.
    if (Localinstance) return Localinstance;
    eng::AssetFolder& folder = eng::assets(engine);
    std::string why;
    if (auto text = folder.read(kAssetFile, why)) {
        if (auto ids = parse(*text, why)) {
            Localinstance = ids;
            return Localinstance;
        }
        // Reached only when the file was read but parse refused it; this adds the path to the
        // reason.
        why = (folder.root() / kAssetFile).string() + " is damaged: " + why;
    }
    if (folder.firstReport(kAssetName))
        engine.log().error(std::string("ad configuration \"") + kAssetName + "\" not loaded (" + why +
                           "); no adverts are shown");
    return nullptr;
}

bool adDebugs(eng::Engine& engine) {
    auto ids = Ad_Ids::Instance(engine);
    return ids && ids->ShowDebugs;
}

}  // namespace game
