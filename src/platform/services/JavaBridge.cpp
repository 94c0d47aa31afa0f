#include "platform/services/JavaBridge.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace eng {

namespace {

// Quotes tell a text from a handle in the recorded line: the text 2 reads "2", the object 2 reads
// #2.
std::string describe(const JavaArg& a) {
    if (const auto* s = std::get_if<std::string>(&a)) return "\"" + *s + "\"";
    return "#" + std::to_string(std::get<JavaObject>(a).id);
}

// Shared texts come from the scenes; keep the log line printable and short all the same.
std::string shown(const std::string& s) {
    // The cast matters where char is signed: bytes of 0x80 and above would be negative, fall below
    // 0x20 and turn into spaces, which would blank out UTF-8 text. The 200 limit counts bytes, not
    // characters.
    std::string out;
    for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) ? c : ' ';
    return s.size() > 200 ? out + "..." : out;
}

}  // namespace

// Handles come from the counter that GetStaticObject() also uses, so ids follow the order of both
// kinds of call.
JavaObject RecordingJavaBridge::NewObject(const std::string& className) {
    steps.push_back("new " + className);
    return JavaObject{next_++};
}

std::string RecordingJavaBridge::GetStaticString(const std::string& className, const std::string& field) {
    steps.push_back("static " + className + "." + field);
    return className + "." + field;
}

JavaObject RecordingJavaBridge::GetStaticObject(const std::string& className, const std::string& field) {
    steps.push_back("static " + className + "." + field);
    return JavaObject{next_++};
}

void RecordingJavaBridge::Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) {
    std::string line = "call #" + std::to_string(target.id) + " " + method + "(";
    // Two text arguments on object 1 give, for example, call #1 putExtra("k", "v").
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
    steps.push_back(line + ")");
}

void RecordingJavaBridge::Release(JavaObject object) { steps.push_back("release #" + std::to_string(object.id)); }

JavaObject DesktopJavaBridge::NewObject(const std::string& className) {
    if (className != kIntentClass) {
        log_.warn("phone bridge: no desktop stand-in for the class " + className);
        return {};
    }
    const int id = next_++;
    // Indexing the map is what creates the empty intent. Ids start at 2, because 1 stands for the
    // activity, and are not reused after a release.
    intents_[id];
    return JavaObject{id};
}

std::string DesktopJavaBridge::GetStaticString(const std::string& className, const std::string& field) {
    if (className == kIntentClass && field == "ACTION_SEND") return kActionSend;
    if (className == kIntentClass && field == "EXTRA_TEXT") return kExtraText;
    log_.warn("phone bridge: no desktop stand-in for " + className + "." + field);
    return {};
}

JavaObject DesktopJavaBridge::GetStaticObject(const std::string& className, const std::string& field) {
    // The activity has a fixed handle and no entry in intents_, so releasing it changes nothing
    // and it does not count in liveObjects().
    if (className == kHostActivityClass && field == kCurrentActivity) return JavaObject{kActivity};
    log_.warn("phone bridge: no desktop stand-in for " + className + "." + field);
    return {};
}

void DesktopJavaBridge::Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) {
    // Gives null both for an argument that is absent and for one that is an object, so the checks
    // below cover count and kind together.
    auto text = [&](size_t i) -> const std::string* {
        return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    };
    if (target.id == kActivity && method == "startActivity") return startActivity(args);
    auto it = intents_.find(target.id);
    if (it != intents_.end()) {
        Intent& intent = it->second;
        // A known method with the wrong arguments does not return here; it falls through to the
        // warning at the end and leaves the intent as it was.
        if (method == "setAction" && text(0) && args.size() == 1) return void(intent.action = *text(0));
        if (method == "setType" && text(0) && args.size() == 1) return void(intent.type = *text(0));
        if (method == "putExtra" && text(0) && text(1) && args.size() == 2) return void(intent.extras[*text(0)] = *text(1));
    }
    log_.warn("phone bridge: no desktop stand-in for the call " + method + " on #" + std::to_string(target.id));
}

void DesktopJavaBridge::startActivity(const std::vector<JavaArg>& args) {
    const JavaObject* target = args.size() == 1 ? std::get_if<JavaObject>(&args[0]) : nullptr;
    // A missing argument, a text, or a handle already released all end up as end(), and so share
    // one warning.
    auto it = target ? intents_.find(target->id) : intents_.end();
    if (it == intents_.end()) {
        log_.warn("phone bridge: startActivity without an intent");
        return;
    }
    const Intent& intent = it->second;
    if (intent.action != kActionSend || intent.type != "text/plain") {
        log_.warn("phone bridge: only a plain-text send can be started on the desktop");
        return;
    }
    auto extra = intent.extras.find(kExtraText);
    // An intent without the text extra still counts as a send: it empties the clipboard and the
    // hook gets an empty string.
    clipboard_ = extra == intent.extras.end() ? std::string() : extra->second;
    log_.info("share: text put on the clipboard: \"" + shown(clipboard_) + "\"");
    if (hook_) hook_(clipboard_);
}

void DesktopJavaBridge::Release(JavaObject object) { intents_.erase(object.id); }

JavaBridge& javaBridge(Engine& engine) {
    if (auto* b = engine.service<JavaBridge>()) return *b;
    return engine.addService<JavaBridge>(std::make_unique<DesktopJavaBridge>(engine.log()));
}

}  // namespace eng
