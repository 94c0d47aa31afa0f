#pragma once
// Header only: it draws with the screen UI, which the services library itself does not link; the
// program that installs it does.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/AdMob.h"
#include "platform/services/Orvane.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PhoneLayout.h"
#include "platform/ui/ScreenEdges.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace eng {

// The ad networks of the run that are simulated ones.
inline std::vector<SimulatedAdNetwork*> engineAdNetworks(Engine& engine) {
    std::vector<SimulatedAdNetwork*> out;
    if (auto* n = dynamic_cast<SimulatedAdNetwork*>(engine.service<AdMobSdk>())) out.push_back(n);
    if (auto* n = dynamic_cast<SimulatedAdNetwork*>(engine.service<OrvaneSdk>())) out.push_back(n);
    return out;
}

// Puts what the simulated ad networks show on the screen as screen-UI objects above the scene's own
// UI: banners at their places, full-screen adverts with their countdown and the close ("AdClose")
// and skip ("AdSkip") buttons. A full-screen advert covers the whole screen, so taps do not reach
// the game beneath it, and it is the screen UI's modal screen, so keys do not either. The objects are rebuilt when what is shown changes and after every scene
// load (they leave with the scene; the adverts' state lives in the networks).
class AdOverlayPresenter : public EngineSystem {
public:
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr const char* kCloseButton = "AdClose";
    static constexpr const char* kSkipButton = "AdSkip";

    explicit AdOverlayPresenter(Engine& engine) : engine_(&engine) {}

    void endFrame(Engine&) override {
        closeByKey();
        sync();
    }

    // Escape or Return (a pad's B or A) closes a full-screen advert that may be closed, as its X
    // does. The screen beneath does not see the key: the advert is its modal screen until the end
    // of this frame.
    void closeByKey() {
        const Input* in = engine_->service<Input>();
        if (!in || !(in->backDown() || in->pressDown())) return;
        const auto nets = networks();
        for (size_t n = nets.size(); n-- > 0;) {
            const std::vector<AdOverlay> shown = nets[n]->overlays();
            for (size_t i = shown.size(); i-- > 0;)
                if (shown[i].place == AdOverlay::Place::FullScreen && shown[i].canClose) {
                    nets[n]->closeOverlay(shown[i].id);
                    return;
                }
        }
    }

    std::vector<SimulatedAdNetwork*> networks() const { return engineAdNetworks(*engine_); }

    void sync() {
        struct Item {
            size_t network;
            AdOverlay overlay;
        };
        std::vector<Item> items;
        std::string layout;
        const auto nets = networks();
        for (size_t n = 0; n < nets.size(); ++n)
            for (AdOverlay& o : nets[n]->overlays()) {
                layout += std::to_string(n) + ":" + std::to_string(o.id) + ":" + std::to_string(int(o.place)) +
                          (o.canClose ? "c" : "") + (o.canSkip ? "s" : "") + ";";
                items.push_back({n, std::move(o)});
            }
        if (layout != layout_ || (!items.empty() && !root_)) {
            if (GameObject* old = root_.get()) engine_->Destroy(*old);
            root_.reset();
            statuses_.clear();
            layout_ = layout;
            if (!items.empty()) {
                GameObject& root = engine_->CreateObject(kRootName);
                root.setLayer(5);
                root.AddComponent<Canvas>();
                root_.reset(&root);
                for (const Item& i : items) build(root, i.network, i.overlay);
            }
        }
        size_t k = 0;
        for (const Item& i : items)
            if (i.overlay.place == AdOverlay::Place::FullScreen && k < statuses_.size())
                if (Text* t = statuses_[k++].get()) t->text = i.overlay.status;
    }

private:
    static constexpr float kHalfW = 640.0f;
    static constexpr float kHalfH = 360.0f;
    static constexpr float kMargin = 10.0f;

    GameObject& element(GameObject& parent, const std::string& name, float x, float y) {
        GameObject& o = engine_->CreateObject(name, &parent);
        o.setLayer(5);
        o.transform().setLocalPosition(glm::vec3(x, y, 0.0f));
        return o;
    }
    Image& image(GameObject& parent, const std::string& name, float x, float y, float w, float h, glm::vec4 colour) {
        Image& img = element(parent, name, x, y).AddComponent<Image>();
        img.size = {w, h};
        img.color = colour;
        return img;
    }
    Text& text(GameObject& o, const std::string& words, float w, float h, int fontSize) {
        Text& t = o.AddComponent<Text>();
        t.size = {w, h};
        t.text = words;
        t.fontSize = fontSize;
        t.color = glm::vec4(1.0f);
        return t;
    }
    // `phone`: its place and size on a phone's screen, a fingertip at least.
    void button(GameObject& parent, const char* name, const std::string& label, float x, float y, float w, float h,
                const PhoneLayout::Form& phone, size_t network, int id, bool skip) {
        Image& img = image(parent, name, x, y, w, h, {0.85f, 0.85f, 0.88f, 1.0f});
        auto& layout = img.gameObject().AddComponent<PhoneLayout>();
        layout.phone = phone;
        Button& b = img.gameObject().AddComponent<Button>();
        b.size = {w, h};
        text(img.gameObject(), label, w, h, 28).color = {0.1f, 0.1f, 0.12f, 1.0f};
        layout.apply(engine_->app().phoneLayout());
        b.bind([this, network, id, skip] {
            const auto nets = networks();
            if (network >= nets.size()) return;
            if (skip) nets[network]->skipOverlay(id);
            else nets[network]->closeOverlay(id);
        });
    }

    void build(GameObject& root, size_t network, const AdOverlay& o) {
        if (o.place != AdOverlay::Place::FullScreen) {
            const bool top = o.place == AdOverlay::Place::Top;
            const float x = top ? 0.0f : kHalfW - o.width / 2 - kMargin;
            const float y = top ? kHalfH - o.height / 2 : -kHalfH + o.height / 2 + kMargin;
            Image& banner = image(root, "AdBanner", x, y, o.width, o.height, {0.95f, 0.93f, 0.75f, 1.0f});
            text(banner.gameObject(), o.title, o.width, o.height, 24).color = {0.2f, 0.2f, 0.2f, 1.0f};
            return;
        }
        // The backdrop is a button that does nothing: it takes every tap the advert's own buttons don't.
        Image& screen = image(root, "AdScreen", 0.0f, 0.0f, 2 * kHalfW, 2 * kHalfH, {0.05f, 0.05f, 0.08f, 0.97f});
        screen.gameObject().AddComponent<Button>().size = screen.size;
        // Over the whole screen, whatever its shape.
        auto& edges = screen.gameObject().AddComponent<ScreenEdges>();
        edges.top = edges.bottom = edges.left = edges.right = true;
        edges.fit();
        ui(*engine_).setModal(&screen.gameObject());
        GameObject& title = element(screen.gameObject(), "AdTitle", 0.0f, 60.0f);
        text(title, o.title, 900.0f, 90.0f, 54);
        GameObject& status = element(screen.gameObject(), "AdStatus", 0.0f, -40.0f);
        statuses_.emplace_back(&text(status, o.status, 900.0f, 60.0f, 32));
        if (o.canClose)
            button(screen.gameObject(), kCloseButton, "X", kHalfW - 50, kHalfH - 50, 70, 70,
                   {.at = glm::vec2(kHalfW - 65, kHalfH - 65), .size = glm::vec2(100, 100)}, network, o.id, false);
        if (o.canSkip)
            button(screen.gameObject(), kSkipButton, "Skip", kHalfW - 110, -kHalfH + 50, 180, 60,
                   {.at = glm::vec2(kHalfW - 120, -kHalfH + 65), .size = glm::vec2(200, 100)}, network, o.id, true);
    }

    Engine* engine_;
    Ref<GameObject> root_;
    std::vector<Ref<Text>> statuses_;
    std::string layout_;
};

}  // namespace eng
