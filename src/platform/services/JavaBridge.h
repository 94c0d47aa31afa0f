#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Engine;
class Log;

// A handle to an object on the phone's side of the bridge; 0 is no object.
struct JavaObject {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};
using JavaArg = std::variant<std::string, JavaObject>;

// The bridge to the phone's own classes: make an object of a class, read a class's static field,
// call a method with text or object arguments, and let go of an object.
class JavaBridge {
public:
    // The class of the activity that hosts the game, and its static field with the running activity.
    static constexpr const char* kHostActivityClass = "org.quillfen.bikerace.HostActivity";
    static constexpr const char* kCurrentActivity = "currentActivity";

    virtual ~JavaBridge() = default;
    virtual JavaObject NewObject(const std::string& className) = 0;
    virtual std::string GetStaticString(const std::string& className, const std::string& field) = 0;
    virtual JavaObject GetStaticObject(const std::string& className, const std::string& field) = 0;
    virtual void Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) = 0;
    virtual void Release(JavaObject object) = 0;
};

// Writes every step down, as "new <class>", "static <class>.<field>", "call #<id> <method>(<args>)"
// and "release #<id>"; objects are numbered from 1 and a static text reads "<class>.<field>".
class RecordingJavaBridge : public JavaBridge {
public:
    JavaObject NewObject(const std::string& className) override;
    std::string GetStaticString(const std::string& className, const std::string& field) override;
    JavaObject GetStaticObject(const std::string& className, const std::string& field) override;
    void Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) override;
    void Release(JavaObject object) override;

    std::vector<std::string> steps;

private:
    int next_ = 1;
};

// The desktop's stand-in: it knows the send intent and the host activity, and "sends" a plain text
// by putting it on the clipboard (kept here; the window may pass it on to the system clipboard).
class DesktopJavaBridge : public JavaBridge {
public:
    static constexpr const char* kIntentClass = "android.content.Intent";
    static constexpr const char* kActionSend = "android.intent.action.SEND";
    static constexpr const char* kExtraText = "android.intent.extra.TEXT";

    explicit DesktopJavaBridge(Log& log) : log_(log) {}

    JavaObject NewObject(const std::string& className) override;
    std::string GetStaticString(const std::string& className, const std::string& field) override;
    JavaObject GetStaticObject(const std::string& className, const std::string& field) override;
    void Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) override;
    void Release(JavaObject object) override;

    const std::string& clipboard() const { return clipboard_; }
    void onClipboard(std::function<void(const std::string&)> hook) { hook_ = std::move(hook); }
    int liveObjects() const { return static_cast<int>(intents_.size()); }

private:
    static constexpr int kActivity = 1;
    struct Intent {
        std::string action;
        std::string type;
        std::map<std::string, std::string> extras;
    };
    void startActivity(const std::vector<JavaArg>& args);

    Log& log_;
    std::map<int, Intent> intents_;
    int next_ = kActivity + 1;
    std::string clipboard_;
    std::function<void(const std::string&)> hook_;
};

// The bridge of this run; the desktop stand-in when none is installed.
JavaBridge& javaBridge(Engine& engine);

}  // namespace eng
