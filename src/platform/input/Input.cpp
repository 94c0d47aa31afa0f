/*
 * Turns the snapshots an InputSource delivers into the touch, key, mouse and axis state the game
 * reads during a frame. sample() does its work once per frame count: it settles the axes with the
 * old keys, then polls and derives the new touches, key edges and mouse edges, raising event_ when
 * one of them changed. The getters read that state until the next sample. GetAxis also writes: it
 * applies the frame's axis step if nothing has yet.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace eng {

Input::Input(Engine& engine, std::unique_ptr<InputSource> source) : engine_(&engine) {
    setSource(std::move(source));
    axes_.push_back({"Horizontal", {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}});
    axes_.push_back({"Vertical", {KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}});
}

// A null source becomes a NullInputSource, so source_ is never null and sample() can poll it
// unchecked.
void Input::setSource(std::unique_ptr<InputSource> source) {
    source_ = source ? std::move(source) : std::make_unique<NullInputSource>();
}

void Input::sample() {
    const int count = engine_->time().frameCount();
    if (sampledFor_ == count) return;
    sampledFor_ = count;
    // The ending frame's axis step uses the ending frame's keys and time, whether or not it was read.
    advanceAxes();

    // The clock has not advanced yet, so this input belongs to the next frame: at frame count 0
    // the source is polled for frame 1.
    InputSnapshot s = source_->poll(count + 1, engine_->log());
    event_ = false;
    updateTouches(s.touches);
    updateKeys(s);
    updateMouse(s);
    acceleration_ = s.acceleration;
    buttonPresses_ = std::move(s.buttonPresses);
}

void Input::updateTouches(const std::vector<RawTouch>& raw) {
    // Touches reported as over in the last sample go first. Otherwise a new touch reusing the
    // finger id would be matched to the finished one and never read Began.
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                  [](const Tracked& t) {
                                      return t.touch.phase == TouchPhase::Ended ||
                                             t.touch.phase == TouchPhase::Canceled;
                                  }),
                   tracked_.end());

    auto endPhaseOf = [](RawTouch::State s) {
        return s == RawTouch::State::Canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    };
    std::vector<bool> used(raw.size(), false);
    auto findRaw = [&](int id) -> int {
        for (size_t i = 0; i < raw.size(); ++i)
            if (!used[i] && raw[i].fingerId == id) return static_cast<int>(i);
        return -1;
    };

    for (Tracked& t : tracked_) {
        const int i = findRaw(t.touch.fingerId);
        if (i >= 0) used[static_cast<size_t>(i)] = true;
        t.touch.deltaPosition = glm::vec2(0.0f);
        // The end was settled when the touch began, so this poll's report is ignored. If the same
        // finger is already down again, its report is used up here and it begins one frame later.
        if (t.endNext) {
            t.touch.phase = t.endPhase;
            continue;
        }
        if (i < 0) {
            // The backend lost the finger without saying so: it has lifted.
            t.touch.phase = TouchPhase::Ended;
            continue;
        }
        const RawTouch& r = raw[static_cast<size_t>(i)];
        // The delta needs the old position, so it is taken before the position is overwritten.
        t.touch.deltaPosition = r.position - t.touch.position;
        t.touch.position = r.position;
        if (r.state != RawTouch::State::Down)
            t.touch.phase = endPhaseOf(r.state);
        else
            t.touch.phase = t.touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }

    for (size_t i = 0; i < raw.size(); ++i) {
        if (used[i]) continue;
        const RawTouch& r = raw[i];
        // This also sees touches added earlier in this loop, so two reports of a new finger make
        // one touch.
        const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                       [&](const Tracked& t) { return t.touch.fingerId == r.fingerId; });
        if (known) continue;  // a second report of the same finger
        Tracked t;
        t.touch = Touch{r.fingerId, r.position, glm::vec2(0.0f), TouchPhase::Began};
        // Down and up within one poll: Began in this frame, Ended or Canceled in the next, removed
        // in the one after.
        if (r.state != RawTouch::State::Down) {
            t.endNext = true;
            t.endPhase = endPhaseOf(r.state);
        }
        tracked_.push_back(t);
    }

    touches_.clear();
    for (const Tracked& t : tracked_) {
        touches_.push_back(t.touch);
        if (t.touch.phase != TouchPhase::Stationary) event_ = true;
    }
}

void Input::updateKeys(const InputSnapshot& s) {
    // A key pressed and released between two polls is held for this frame and comes up in the next.
    const Keys now = s.keysHeld | s.keysPressed;
    // A held key pressed again between polls reads down a second time with no up in between. Both
    // edges compare with the previous held_, so it is replaced last.
    down_ = now & (~held_ | s.keysPressed);
    up_ = held_ & ~now;
    held_ = now;
    if (down_.any() || up_.any()) event_ = true;
}

void Input::updateMouse(const InputSnapshot& s) {
    mousePosition_ = s.mousePosition;
    for (int b = 0; b < InputSnapshot::kMouseButtons; ++b) {
        const auto i = static_cast<size_t>(b);
        const bool now = s.mouseHeld[i] || s.mousePressed[i];
        // The same rule as for keys, button by button; mouseHeld_ must still hold the last frame's
        // value here.
        mouseDown_[i] = now && (!mouseHeld_[i] || s.mousePressed[i]);
        mouseUp_[i] = mouseHeld_[i] && !now;
        mouseHeld_[i] = now;
        if (mouseDown_[i] || mouseUp_[i]) event_ = true;
    }
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        engine_->log().error("Input: no touch with index " + std::to_string(index) + " (touch count " +
                             std::to_string(touchCount()) + ")");
        // The default touch has finger id -1 and phase Canceled.
        return Touch{};
    }
    return touches_[static_cast<size_t>(index)];
}

bool Input::test(const Keys& keys, KeyCode key) {
    const auto i = static_cast<size_t>(key);
    // A negative code turns into a huge index, so one comparison rejects both ends before
    // bitset::test could throw.
    return i < keys.size() && keys.test(i);
}

void Input::advanceAxes() {
    const Time& time = engine_->time();
    // One step per frame, whether a GetAxis call or the next sample() gets here first.
    if (axesFor_ == time.frameCount()) return;
    axesFor_ = time.frameCount();
    for (VirtualAxis& a : axes_) {
        auto anyHeld = [&](const std::vector<KeyCode>& keys) {
            return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return GetKey(k); });
        };
        // Opposite keys held together cancel out: 1 - 1 = 0, and the axis glides back to rest.
        const float target = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
        a.step(target, time.unscaledDeltaTime());
    }
}

float Input::GetAxis(const std::string& name) {
    advanceAxes();
    for (const VirtualAxis& a : axes_)
        if (a.name == name) return a.value;
    // insert() reports true only for a new name, so a script asking every frame logs the error
    // once.
    if (unknownAxes_.insert(name).second) engine_->log().error("Input: no input axis named \"" + name + "\"");
    return 0.0f;
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < InputSnapshot::kMouseButtons && mouseHeld_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < InputSnapshot::kMouseButtons && mouseDown_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < InputSnapshot::kMouseButtons && mouseUp_[static_cast<size_t>(button)];
}

int Input::screenWidth() const { return engine_->app().screenWidth(); }
int Input::screenHeight() const { return engine_->app().screenHeight(); }

Input& input(Engine& engine) {
    if (Input* in = engine.service<Input>()) return *in;
    return engine.addService(std::make_unique<Input>(engine));
}

}  // namespace eng
