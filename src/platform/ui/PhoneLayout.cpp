/*
 * Switches one object between two forms and returns early when the wanted one is already in place.
 * The first call saves the values that the phone form will replace, so later calls can go either
 * way.
 */
#include "platform/ui/PhoneLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace eng {

void PhoneLayout::apply(bool phoneForm) {
    const int want = phoneForm ? 1 : 0;
    if (applied_ == want) return;
    Transform& t = transform();
    const UIElement* element = gameObject().GetComponent<UIElement>();
    Text* text = gameObject().GetComponent<Text>();
    Image* image = gameObject().GetComponent<Image>();
    // applied_ is negative only before the first switch, so built_ never picks up phone values.
    if (applied_ < 0) {
        if (phone.at) built_.at = glm::vec2(t.localPosition());
        if (phone.size && element) built_.size = element->size;
        if (phone.scale) built_.scale = t.localScale().x;
        if (phone.fontSize && text) built_.fontSize = text->fontSize;
        keepsSprite_ = phone.sprite && image;
        if (keepsSprite_) built_.sprite = image->sprite;
    }
    applied_ = want;
    // A field left unset in phone is unset in built_ too, so the tests below skip it both ways.
    const Form& f = phoneForm ? phone : built_;
    if (f.at) t.setLocalPosition({f.at->x, f.at->y, t.localPosition().z});
    if (f.scale) t.setLocalScale({*f.scale, *f.scale, t.localScale().z});
    if (f.size)
        for (const auto& c : gameObject().components())
            if (auto* e = dynamic_cast<UIElement*>(c.get())) e->size = *f.size;
    if (f.fontSize && text) text->fontSize = *f.fontSize;
    if (keepsSprite_) image->sprite = f.sprite;  // as built, even none
}

}  // namespace eng
