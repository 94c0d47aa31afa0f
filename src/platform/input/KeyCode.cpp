/*
 * Translates between key codes and their text names through one table indexed by the code's value,
 * with a second table of short forms tried only when reading a name.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <utility>

namespace eng {

namespace {

// Entry i must name the enumerator of value i, so adding or moving a key in KeyCode needs the same
// change here; too few entries leave empty names at the end.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Escape", "Space", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack",
};

constexpr std::array<std::pair<std::string_view, KeyCode>, 7> kAliases = {{
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Esc", KeyCode::Escape},
    {"Back", KeyCode::Escape},
    {"Enter", KeyCode::Return},
}};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds ASCII letters only, whatever the locale.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

std::string_view keyCodeName(KeyCode key) {
    // A negative value becomes a huge index here, so the single bound below rejects both ends.
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    // "None" is not a key anyone presses.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (sameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    // Full names win: "esc" differs in length from "Escape", so it falls through to here.
    for (const auto& [alias, key] : kAliases)
        if (sameIgnoringCase(alias, name)) return key;
    return std::nullopt;
}

}  // namespace eng
