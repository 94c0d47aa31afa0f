#pragma once
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Texture.h"

namespace eng {

// The phone form of a screen-UI object: where it stands, how large it and its text are when the
// screen is a phone's (Application::phoneLayout), so that a fingertip finds its buttons and an eye
// reads its words. What the form leaves unset stays as built. The screen UI puts every object in
// the form of the current screen, and back again when the screen changes (turned, resized).
class PhoneLayout : public Component {
public:
    struct Form {
        std::optional<glm::vec2> at = {};        // local position, reference pixels
        std::optional<glm::vec2> size = {};      // of every UI element on the object
        std::optional<float> scale = {};         // local scale in x and y
        std::optional<int> fontSize = {};        // of the object's text
        std::shared_ptr<Texture> sprite = {};  // its image's picture, drawn for the phone form's size
    };
    Form phone;

    bool ticks() const override { return false; }

    // Puts the object in its phone form, or back in the form it was built with.
    void apply(bool phoneForm);
    bool inPhoneForm() const { return applied_ == 1; }

private:
    Form built_;  // the built values of what the phone form changes, kept at the first apply
    int applied_ = -1;
    bool keepsSprite_ = false;
};

}  // namespace eng
