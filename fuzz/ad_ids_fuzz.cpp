// The ad configuration is a data file shipped with the game and editable on a device: any text in
// it must give either a complete configuration or none with a reason, never a crash. A
// configuration it accepts must come back the same when written out and read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ads/Ad_Ids.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "ad_ids: %s\n", what);
    std::abort();
}

nlohmann::json write(const game::Ad_Ids& a) {
    return {{"AdmobBannerId", a.AdmobBannerId},     {"AdmobInterstitialId", a.AdmobInterstitialId},
            {"AdmobLargeBannerId", a.AdmobLargeBannerId}, {"AdmobRewardedVideoID", a.AdmobRewardedVideoID},
            {"AppId", a.AppId},                     {"heyzappid", a.heyzappid},
            {"MoreLink", a.MoreLink},               {"Privacy", a.Privacy},
            {"RectangularBanner", a.RectangularBanner}, {"ShowDebugs", a.ShowDebugs},
            {"SmartBanner", a.SmartBanner},         {"orvaneid", a.orvaneid}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto ids = game::Ad_Ids::parse(text, why);
    if (!ids) {
        check(!why.empty(), "a rejected configuration must say why");
        return 0;
    }
    const nlohmann::json written = write(*ids);
    std::string again;
    const auto reread = game::Ad_Ids::parse(written.dump(), again);
    check(reread != nullptr, "a configuration written out must read back");
    check(write(*reread) == written, "a configuration must read back the same");
    return 0;
}
