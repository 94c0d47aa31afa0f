/*
 * Checks the desktop side of the platform services: opening web addresses, sharing text through a
 * Java-style bridge, appending analytics events and reading asset files. Results are checked
 * together with what the service reports, either in an eng::Log with its echo switched off or in a
 * reason string. Tests that need files work in a temporary folder of their own. The PATH variable
 * is the one piece of process-wide state changed here, and the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/services/AssetFolder.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/UrlOpener.h"
#include "services/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using servicestest::TempFolder;

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, so a missing file shows up as a failed comparison.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAPlainHostAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme is matched without regard to case, and a port and a fragment are allowed. A host
    // that begins with a dash, a user name before the host, a port with a letter in it, and
    // spaces, quotes, line breaks or non-ASCII bytes each make the address refused.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quillfen.bikerace", true},
        {"HTTP://example.com", true},
        {"https://example.com:8080/a/b#top", true},
        {"http://localhost", true},
        {"https://example.com/$(id)", true},  // legal characters; no shell ever sees them
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https://-e.example.com", false},
        {"https://user@example.com", false},
        {"https://example.com:99999x", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/\nrm", false},
        {"https://exa\xc3\xa9mple.com", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::isWebAddress(c.address), c.opened) << c.address;
    // The prefix adds 20 characters to a path that already has the maximum length, so only the
    // length can be the reason for the refusal.
    EXPECT_FALSE(eng::isWebAddress("https://example.com/" + std::string(eng::UrlOpener::kMaxAddressLength, 'a')));
}

TEST(WebAddress, RefusedAddressesAreLoggedAndNotRecorded) {
    eng::Engine engine;
    engine.log().setEcho(false);
    // The cast to a reference throws if the engine's opener is of another kind, so the test fails
    // there and no browser is started.
    auto& opener = dynamic_cast<eng::RecordingUrlOpener&>(eng::urlOpener(engine));
    EXPECT_FALSE(opener.OpenURL("file:///etc/passwd", engine.log()));
    EXPECT_TRUE(opener.OpenURL("https://example.com", engine.log()));
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(engine.log().contains("open address refused"));
}

// The desktop opener runs "xdg-open" from PATH; a stand-in writes down the arguments it got.
TEST(WebAddress, DesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    TempFolder dir;
    const fs::path out = dir.path / "args";
    // This file would appear only if a shell carried out the touch command embedded in the
    // address.
    const fs::path marker = dir.path / "ran";
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(dir.path / "xdg-open");
        // The script writes to a temporary name and then renames it, so once the output file
        // exists it is complete and the waiting loop cannot read half of it.
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '" << out.string()
               << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir.path / "xdg-open", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer from getenv. The temporary
    // folder goes in front of the old value, so its xdg-open is found before an installed one.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);

    eng::Log log;
    log.setEcho(false);
    // Legal URL characters that a shell would act on.
    const std::string address = "https://example.com/$(touch%20" + marker.string() + ");x=1&y=2";
    ASSERT_TRUE(eng::isWebAddress(address));
    {
        eng::DesktopUrlOpener opener;
        EXPECT_FALSE(opener.OpenURL("file:///etc/passwd", log));
        EXPECT_TRUE(opener.OpenURL(address, log));
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    // OpenURL does not wait for the program to finish, so the output is polled for up to 300 times
    // 10 ms, about 3 seconds.
    for (int i = 0; i < 300 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The "1" is the argument count: the address arrived whole and unsplit despite its semicolon
    // and ampersand.
    EXPECT_EQ(readFile(out), "1|" + address + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST(JavaBridge, DesktopSendIntentPutsTheTextOnTheClipboard) {
    eng::Log log;
    log.setEcho(false);
    eng::DesktopJavaBridge bridge(log);
    std::string hooked;
    bridge.onClipboard([&](const std::string& t) { hooked = t; });

    const char* cls = eng::DesktopJavaBridge::kIntentClass;
    // The same sequence of calls a phone would get: create the intent, set action and type, attach
    // the text, then hand it to the current activity. The text reaches the clipboard through
    // startActivity.
    auto intent = bridge.NewObject(cls);
    bridge.Call(intent, "setAction", {bridge.GetStaticString(cls, "ACTION_SEND")});
    bridge.Call(intent, "setType", {std::string("text/plain")});
    bridge.Call(intent, "putExtra", {bridge.GetStaticString(cls, "EXTRA_TEXT"), std::string("Ride with me!")});
    auto activity = bridge.GetStaticObject(eng::JavaBridge::kHostActivityClass, eng::JavaBridge::kCurrentActivity);
    bridge.Call(activity, "startActivity", {intent});
    bridge.Release(intent);

    EXPECT_EQ(bridge.clipboard(), "Ride with me!");
    EXPECT_EQ(hooked, "Ride with me!");
    EXPECT_TRUE(log.contains("share: text put on the clipboard: \"Ride with me!\""));
    // The activity handle is still held at this point, so it does not count as a live object; the
    // released intent was the only one.
    EXPECT_EQ(bridge.liveObjects(), 0);

    // Anything the desktop has no stand-in for is logged and changes nothing.
    EXPECT_FALSE(bridge.NewObject("android.net.Uri"));
    auto other = bridge.NewObject(cls);
    bridge.Call(other, "setAction", {std::string("android.intent.action.VIEW")});
    bridge.Call(activity, "startActivity", {other});
    EXPECT_EQ(bridge.clipboard(), "Ride with me!");
    // Two reports: one for the unknown class and one for the action that is not a send. The
    // clipboard keeps its earlier text.
    EXPECT_EQ(log.count("phone bridge:"), 2);
}

TEST(Analytics, EventsAreAppendedAsJsonLinesAndSurviveARestart) {
    TempFolder dir;
    // The "data" folder does not exist yet, so the writer has to create it.
    const fs::path file = dir.path / "data" / eng::JsonLinesAnalytics::kFileName;
    eng::Log log;
    log.setEcho(false);
    {
        // Read back while the writer is still alive, so the line must be on disk without waiting
        // for its destructor.
        eng::JsonLinesAnalytics a(file, log);
        a.CustomEvent("LevelStart", {{"level", 3}});
        EXPECT_EQ(readFile(file), "{\"event\":\"LevelStart\",\"params\":{\"level\":3}}\n") << "flushed at once";
    }
    eng::JsonLinesAnalytics again(file, log);
    // The lone byte 0xFF is not valid UTF-8 and is written as the replacement character, EF BF BD.
    // Parameters come out in key order, "bike" before "level", whatever order they were passed in.
    again.CustomEvent("LevelComplete", {{"level", 3}, {"bike", std::string("b\xff")}});
    EXPECT_EQ(readFile(file),
              "{\"event\":\"LevelStart\",\"params\":{\"level\":3}}\n"
              "{\"event\":\"LevelComplete\",\"params\":{\"bike\":\"b\xef\xbf\xbd\",\"level\":3}}\n");
}

TEST(Analytics, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
    TempFolder dir;
    // A plain file in place of the folder makes creating it impossible, whatever rights the user
    // running the test has.
    std::ofstream(dir.path / "blocker") << "a file where the folder should be";
    eng::Log log;
    log.setEcho(false);
    eng::JsonLinesAnalytics a(dir.path / "blocker" / "analytics.jsonl", log);
    for (int i = 0; i < 3; ++i) a.CustomEvent("LevelStart", {{"level", i}});
    EXPECT_EQ(a.written(), 0);
    EXPECT_EQ(a.dropped(), 3);
    // Each of the three events is counted as dropped, but the log gets a single line.
    EXPECT_EQ(log.count("analytics:"), 1);
}

TEST(AssetFolder, ReadsPlainNamesOfItsFolderOnly) {
    TempFolder dir;
    fs::create_directories(dir.path / "assets");
    std::ofstream(dir.path / "assets" / "Ad_Ids.json") << "{}";
    // The file really exists one level up, so the refusal below comes from the name and not from a
    // missing file.
    std::ofstream(dir.path / "secret") << "no";
    eng::AssetFolder folder(dir.path / "assets");
    std::string why;
    EXPECT_EQ(folder.read("Ad_Ids.json", why).value_or("?"), "{}");
    EXPECT_FALSE(folder.read("../secret", why));
    EXPECT_NE(why.find("not a file name"), std::string::npos);
    EXPECT_FALSE(folder.read("missing.json", why));
    EXPECT_NE(why.find("missing"), std::string::npos);
    // True the first time a name is asked about and false afterwards, which lets a caller report a
    // problem once per name.
    EXPECT_TRUE(folder.firstReport("x"));
    EXPECT_FALSE(folder.firstReport("x"));
}

}  // namespace
