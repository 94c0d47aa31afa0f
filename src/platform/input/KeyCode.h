#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// The keys the game and the desktop backends know. Escape doubles as the phone's back key. The Pad
// keys are a game pad's face buttons: what they do depends on where the player is (a race or a menu).
enum class KeyCode : int {
    None,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Space, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PadA, PadB, PadX, PadY, PadStart, PadBack,
    Count
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// "UpArrow", "B", "Escape"...; "" for values outside the enumeration.
std::string_view keyCodeName(KeyCode key);
// By name, ignoring case; also takes the short forms Up/Down/Left/Right, Esc, Back and Enter.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

}  // namespace eng
