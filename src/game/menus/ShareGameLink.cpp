/*
 * Web links all leave through open, which hands the address to the engine's URL opener, while
 * shareText builds an Android send intent step by step over the Java bridge and starts it from the
 * host activity.
 */
#include "game/menus/ShareGameLink.h"

#include <cctype>

#include "game/ads/Ad_Ids.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/UrlOpener.h"

namespace game {

std::string ShareGameLink::storePage(const std::string& appId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id;
    // Taken as unsigned char, so bytes above 127 stay valid for isalnum and shift down to a hex
    // index of 0 to 15.
    for (unsigned char c : appId) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            id += static_cast<char>(c);
        } else {
            id += '%';
            // High four bits first, then the low four: '&' is 0x26 and becomes "%26".
            id += kHex[c >> 4];
            id += kHex[c & 15];
        }
    }
    return std::string(kStoreAddress) + kAppPage + "?id=" + id;
}

void ShareGameLink::open(const std::string& address) { eng::urlOpener(engine()).OpenURL(address, engine().log()); }

void ShareGameLink::shareText() {
    eng::JavaBridge& bridge = eng::javaBridge(engine());
    const eng::JavaObject intent = bridge.NewObject(kIntentClass);
    bridge.Call(intent, "setAction", {bridge.GetStaticString(kIntentClass, "ACTION_SEND")});
    bridge.Call(intent, "setType", {std::string("text/plain")});
    bridge.Call(intent, "putExtra", {bridge.GetStaticString(kIntentClass, "EXTRA_TEXT"), link});
    const eng::JavaObject activity =
        bridge.GetStaticObject(eng::JavaBridge::kHostActivityClass, eng::JavaBridge::kCurrentActivity);
    bridge.Call(activity, "startActivity", {intent});
    // Both handles came from the bridge and are given back only after startActivity has used them.
    bridge.Release(intent);
    bridge.Release(activity);
}

void ShareGameLink::CustomLink(const std::string& appId) { open(storePage(appId)); }

void ShareGameLink::Linker(const std::string& Link) { open(Link); }

void ShareGameLink::PrivacyPolicy() {
    if (auto ids = Ad_Ids::Instance(engine())) open(ids->Privacy);
}

}  // namespace game
