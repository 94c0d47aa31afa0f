/*
 * Drives the link, share and screenshot components inside an AdWorld and checks what reaches the
 * platform: addresses at the URL opener, calls at the Java bridge, picture requests at the render
 * backend. The screenshot tests script K by frame number, step the engine past those frames and
 * compare paths, sizes and notices. Default screenshot paths are relative, so their fixture moves
 * the working directory of the whole process into a temporary folder and has to put it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "game/menus/ShareGameLink.h"
#include "game/tools/CaptureScreenshot.h"
#include "platform/ui/Text.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/input/Input.h"
#include "platform/render/HeadlessRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/UrlOpener.h"
#include "scenes/BuildList.h"

namespace {

using adstest::AdWorld;

// The three pointers own nothing: what they point to lives in w's engine, so they are good for as
// long as w is.
struct Links : ::testing::Test {
    Links() {
        opener = &dynamic_cast<eng::RecordingUrlOpener&>(eng::urlOpener(w.engine));
        bridge = &dynamic_cast<eng::RecordingJavaBridge&>(
            w.engine.addService<eng::JavaBridge>(std::make_unique<eng::RecordingJavaBridge>()));
        share = &w.placed<game::ShareGameLink>("ShareButton");
    }
    AdWorld w;
    eng::RecordingUrlOpener* opener;
    eng::RecordingJavaBridge* bridge;
    game::ShareGameLink* share;
};

TEST_F(Links, StorePagesCarryTheIdentifierAsTheirOneQueryValue) {
    // Characters with a meaning in a query are percent-encoded, so "a b&c=d#e" stays one value:
    // the space becomes %20, & becomes %26, = becomes %3D and # becomes %23. An empty identifier
    // still opens the page, with an empty value.
    const std::pair<const char*, const char*> cases[] = {
        {"com.quillfen.bikerace", "https://play.google.com/store/apps/details?id=com.quillfen.bikerace"},
        {"", "https://play.google.com/store/apps/details?id="},
        {"a b&c=d#e", "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd%23e"},
    };
    for (const auto& [id, address] : cases) share->CustomLink(id);
    ASSERT_EQ(opener->opened().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(opener->opened()[i], cases[i].second);
}

TEST_F(Links, OnlyWebAddressesAreOpenedAndThePrivacyPolicyComesFromTheConfiguration) {
    share->Linker("https://quillfen.example.com/games");
    share->Linker("file:///etc/passwd");
    share->Linker("javascript:alert(1)");
    share->Linker("");
    share->PrivacyPolicy();
    // Of the five calls two reach the opener; the file, javascript and empty addresses are each
    // refused with a log line, which gives the count of 3.
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"https://quillfen.example.com/games", "https://quillfen.example.com/privacy"}));
    EXPECT_EQ(w.engine.log().count("open address refused"), 3);
}

TEST_F(Links, ShareSendsExactlyTheLinkAsPlainTextThroughTheSendIntent) {
    share->link = "Race me in Bike Race! https://play.google.com/store/apps/details?id=com.quillfen.bikerace";
    share->shareText();
    const std::string intent = "android.content.Intent";
    // The whole list is compared, so an extra, missing or reordered call fails. #1 is the intent
    // and #2 the activity; both are released, and only after startActivity has used them.
    EXPECT_EQ(bridge->steps, (std::vector<std::string>{
                                 "new " + intent,
                                 "static " + intent + ".ACTION_SEND",
                                 "call #1 setAction(\"" + intent + ".ACTION_SEND\")",
                                 "call #1 setType(\"text/plain\")",
                                 "static " + intent + ".EXTRA_TEXT",
                                 "call #1 putExtra(\"" + intent + ".EXTRA_TEXT\", \"" + share->link + "\")",
                                 std::string("static ") + eng::JavaBridge::kHostActivityClass + ".currentActivity",
                                 "call #2 startActivity(#1)",
                                 "release #1",
                                 "release #2",
                             }));
}

TEST(Share, OnTheDesktopTheTextEndsOnTheClipboard) {
    AdWorld w;
    auto& share = w.placed<game::ShareGameLink>("ShareButton");
    share.link = "Ride with me";
    share.shareText();
    // This test installs no recording bridge, so it meets the world's own. The pointer cast gives
    // null for another kind, which the assertion catches.
    auto* bridge = dynamic_cast<eng::DesktopJavaBridge*>(&eng::javaBridge(w.engine));
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->clipboard(), "Ride with me");
}

// Presses K in the frames given; the pictures are asked of the headless renderer, which keeps them.
struct Screenshots : ::testing::Test {
    Screenshots() : previous(std::filesystem::current_path()) { std::filesystem::current_path(w.dir.path); }
    // The destructor's body runs before w is destroyed, so the process has already left the
    // temporary folder by then, and later tests find the directory they started with.
    ~Screenshots() override { std::filesystem::current_path(previous); }

    // Replaces the input source and runs eight frames, so a script must finish within them. The
    // result holds every request the headless backend has kept so far.
    std::vector<eng::ScreenshotRequest> press(const std::string& frames) {
        auto& input = eng::input(w.engine);
        input.setSource(std::make_unique<eng::ScriptedInputSource>(eng::InputScript::parse(frames, w.engine.log())));
        for (int f = 0; f < 8; ++f) w.engine.step(1.0 / 30.0);
        return eng::renderer(w.engine).backendAs<eng::HeadlessRenderBackend>()->captures();
    }

    AdWorld w;
    std::filesystem::path previous;
};

TEST_F(Screenshots, NumberedNamesSkipExistingFilesInTheDefaultFolder) {
    std::filesystem::create_directories("Assets/Screenshots");
    // With 0 and 1 taken, the first press gets 2 and the second 3. The key goes up in between so
    // that the second down is a new press.
    for (const char* taken : {"Assets/Screenshots/Screenshot-0.png", "Assets/Screenshots/Screenshot-1.png"})
        std::ofstream(taken) << "png";
    w.placed<game::CaptureScreenshot>("Camera");
    const auto shots = press("2 key down K\n3 key up K\n4 key down K\n5 key up K\n");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].path, "Assets/Screenshots/Screenshot-2.png");
    EXPECT_EQ(shots[1].path, "Assets/Screenshots/Screenshot-3.png");
}

TEST_F(Screenshots, AFreshFolderIsMadeTheExtensionIsDroppedAndQualityScalesThePicture) {
    auto& cam = w.placed<game::CaptureScreenshot>("Camera");
    cam.path = "shots/dev";
    // Only the last extension goes, so photo.final.png becomes photo.final. HIGH multiplies each
    // side by four: 1280 by 720 becomes 5120 by 2880.
    cam.fileName = "photo.final.png";
    cam.quality = game::CaptureScreenshot::SCQuality::HIGH;
    w.engine.app().setScreenSize(1280, 720);
    const auto shots = press("2 key down K\n3 key up K\n4 key down K\n");
    EXPECT_TRUE(std::filesystem::is_directory("shots/dev"));
    EXPECT_EQ(cam.fileName, "photo.final");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].path, "shots/dev/photo.final-0.png");
    EXPECT_EQ(shots[1].path, "shots/dev/photo.final-1.png");
    EXPECT_EQ(shots[0].width, 5120);
    EXPECT_EQ(shots[0].height, 2880);
}

// A window's renderer, as far as the screenshots go: it writes a file where the picture would be.
class DrawingBackend : public eng::RenderBackend {
public:
    void drawFrame(eng::Engine&) override {}
    bool capture(eng::Engine&, const eng::ScreenshotRequest& request) override {
        // A real file lets a numbering that skips existing names go on from one scene to the next.
        // An ofstream makes no folders, so the file appears only where the folder already exists.
        std::ofstream(request.path) << "png";
        paths.push_back(request.path);
        return true;
    }
    std::vector<std::string> paths;
};

// K works in every scene of a desktop run that draws, race and menus alike, and the numbers go on
// from scene to scene; the pictures go to the data folder beside the saves, and each is named in a
// notice on the screen (from the next frame, so not in the picture) and in the log. A phone run and
// a headless run have no screenshot key.
TEST_F(Screenshots, EverySceneOfADrawingDevelopmentRunTakesK) {
    scenes::registerBuildList(w.engine);
    struct Case {
        bool drawing;
        bool development;
        size_t pictures;
    } cases[] = {{true, true, 3}, {true, false, 0}, {false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawing ? "window" : "headless") + (c.development ? " desktop" : " phone"));
        // Clearing the folder starts each case at number 0 and makes the check after the loop
        // speak for the last, headless case alone.
        std::filesystem::remove_all(w.dir.path / "screenshots");
        auto backend = std::make_unique<DrawingBackend>();
        // Taken before the move, since the renderer then owns the backend; it stays valid until
        // the next case sets another.
        DrawingBackend* drawn = backend.get();
        if (c.drawing) eng::renderer(w.engine).setBackend(std::move(backend));
        else eng::renderer(w.engine).setBackend(std::make_unique<eng::HeadlessRenderBackend>());
        w.engine.app().setDevelopmentRun(c.development);
        for (const char* scene : {"MainMenu", "Shop", "Gameplay"}) {
            w.engine.scenes().LoadScene(scene);
            const int f = w.engine.time().frameCount();
            // With f at 10, K goes down in frame 13 and up in frame 14; the numbers are relative
            // because one engine runs through all scenes and cases.
            const std::string k = std::to_string(f + 3) + " key down K\n" + std::to_string(f + 4) + " key up K\n";
            eng::input(w.engine).setSource(
                std::make_unique<eng::ScriptedInputSource>(eng::InputScript::parse(k, w.engine.log())));
            w.engine.step(1.0 / 30.0);
            const size_t objects = w.engine.objects().size();
            for (int i = 0; i < 3; ++i) w.engine.step(1.0 / 30.0);
            // The notice was made with the scene: a race creates no objects while it runs.
            EXPECT_EQ(w.engine.objects().size(), objects) << scene;
            if (c.pictures) {
                const eng::GameObject* notice = w.engine.Find("ScreenshotNoticeText");
                ASSERT_NE(notice, nullptr) << scene;
                // The newest picture has the number size minus one: after the second scene two
                // paths are kept and the notice names Screenshot-1.png.
                EXPECT_EQ(notice->GetComponent<eng::Text>()->text,
                          "Screenshot saved: Screenshot-" + std::to_string(drawn->paths.size() - 1) + ".png");
            }
            for (int i = 0; i < 2; ++i) w.engine.step(1.0 / 30.0);
        }
        if (!c.drawing) continue;
        ASSERT_EQ(drawn->paths.size(), c.pictures);
        for (size_t i = 0; i < c.pictures; ++i) {
            const auto shot = w.dir.path / "screenshots" / ("Screenshot-" + std::to_string(i) + ".png");
            EXPECT_EQ(drawn->paths[i], shot.string());
            EXPECT_TRUE(w.engine.log().contains("Screenshot saved: " + shot.string()));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(w.dir.path / "screenshots")) << "a headless run makes no folder";
    EXPECT_FALSE(std::filesystem::exists("Assets"));
}

}  // namespace
