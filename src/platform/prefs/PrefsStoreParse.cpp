// Reading the content of a preference file: which entries hold what the store keeps, which can be
// read as their key's type without loss, and which cannot be used at all.
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/prefs/PrefsStore.h"

namespace eng {

namespace {

using Reading = PrefsStore::Reading;
using Type = PrefsStore::Type;

constexpr int64_t kLo = std::numeric_limits<int32_t>::min();
constexpr int64_t kHi = std::numeric_limits<int32_t>::max();

std::string quotedKey(const std::string& key) {
    // Keys come from the file: keep the log line printable and short whatever they hold.
    std::string out = "\"";
    for (char c : key.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    return out + (key.size() > 40 ? "...\"" : "\"");
}

// A JSON number that is a whole number, as one.
std::optional<int64_t> wholeNumber(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^62: whole and well inside int64, so the cast below is exact.
        if (std::trunc(d) != d || std::fabs(d) > 4.6e18) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

// A text that is a plain decimal 32-bit integer, as one.
std::optional<int32_t> decimal(const std::string& text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::string compact(const PrefsStore::Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values)
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One entry of the file into `out`: true when kept as it was, false with a note when it was read
// as another type or dropped.
bool readEntry(const std::string& key, const nlohmann::json& value, Type type, PrefsStore::Values& out,
               std::string& note) {
    const std::string name = quotedKey(key);
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (type != Type::Int) {
            out[key] = text;
            return true;
        }
        if (auto n = decimal(text)) {
            out[key] = *n;
            note = name + " held the text \"" + text + "\": read as the number " + std::to_string(*n);
        } else {
            note = name + " held a text that is not a whole number: dropped";
        }
        return false;
    }
    const std::optional<int64_t> whole = wholeNumber(value);
    if (whole && type == Type::String) {
        out[key] = std::to_string(*whole);
        note = name + " held the number " + value.dump() + ": read as the text \"" + std::to_string(*whole) + "\"";
        return false;
    }
    if (whole && *whole >= kLo && *whole <= kHi) {
        out[key] = static_cast<int32_t>(*whole);
        if (value.is_number_integer()) return true;
        note = name + " held the number " + value.dump() + ": read as " + std::to_string(*whole);
        return false;
    }
    if (whole)
        note = name + " is out of range for a 32-bit integer: dropped";
    else if (value.is_number())
        note = name + " held the number " + value.dump() + ", not a whole number: dropped";
    else
        note = name + " held a " + std::string(value.type_name()) + ", not an integer or a string: dropped";
    return false;
}

}  // namespace

PrefsStore::Reading PrefsStore::parseContent(std::string_view bytes, const KeyTypes& types) {
    Reading r;
    if (bytes.size() > kMaxFileBytes) {
        r.why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return r;
    }
    if (bytes.empty()) {
        r.why = "empty";
        return r;
    }
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        r.why = "not valid JSON";
        return r;
    }
    if (!doc.is_object()) {
        r.why = "not a JSON object";
        return r;
    }
    // Every entry this store writes is a 32-bit integer or a string of its key's type, so anything
    // else means the file was changed behind the game's back. The player keeps every entry that can
    // be read; the file itself is set aside by the loader, so nothing of it is lost either way.
    for (auto& [key, value] : doc.items()) {
        std::string note;
        if (readEntry(key, value, types ? types(key) : Type::Any, r.values, note)) continue;
        if (r.notes.empty()) r.why = note;
        r.notes.push_back(std::move(note));
    }
    if (r.notes.empty()) {
        r.verdict = Reading::Verdict::Sound;
    } else if (r.values.empty()) {
        r.verdict = Reading::Verdict::Damaged;
    } else if (compact(r.values).size() > kMaxFileBytes) {
        // Whole numbers written as "1e9" grow when written out; what is kept must still save.
        r.values.clear();
        r.why = "its entries read as their types would not fit in a save";
    } else {
        r.verdict = Reading::Verdict::Mended;
        r.why = std::to_string(r.notes.size()) + (r.notes.size() == 1 ? " entry" : " entries") +
                " of the wrong type, the first: " + r.why;
    }
    if (r.verdict == Reading::Verdict::Damaged) r.values.clear();
    return r;
}

bool PrefsStore::parse(std::string_view bytes, Values& out, std::string& why) {
    Reading r = parseContent(bytes);
    why = std::move(r.why);
    out = std::move(r.values);
    return r.verdict == Reading::Verdict::Sound;
}

}  // namespace eng
