#pragma once
#include <string>

#include "platform/engine/Engine.h"

namespace game {

// Sharing and web links for the menus' buttons: share a text through the phone's share sheet, open
// an app's page in the app store, any web address, or the privacy policy named in the ad
// configuration.
class ShareGameLink : public eng::Component {
public:
    static constexpr const char* kStoreAddress = "https://play.google.com";
    static constexpr const char* kAppPage = "/store/apps/details";
    static constexpr const char* kIntentClass = "android.content.Intent";

    // The text that shareText shares; set in the scene.
    std::string link;

    void shareText();
    void CustomLink(const std::string& link);
    void Linker(const std::string& Link);
    void PrivacyPolicy();

    // The store's page of an app; the identifier is percent-encoded where it holds anything but
    // letters, digits and "-._~", so it stays the one query value.
    static std::string storePage(const std::string& appId);

private:
    void open(const std::string& address);
};

}  // namespace game
