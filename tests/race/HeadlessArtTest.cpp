// A race without a window shows and plays nothing, so it makes none of its pictures and sounds:
// they are described when the scene is built and made by a renderer or a mixer on first need.
#include "RaceRun.h"

#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace racetest {
namespace {

TEST_F(RaceTest, AHeadlessRacePaintsNoPictureAndMakesNoSound) {
    RaceRun run(dir);
    run.autopilot();
    run.prefs().SetString("SoundOn", "True");
    run.prefs().SetString("MusicOn", "True");
    run.start(3);
    // Past the release, when the music starts and the riding sound plays.
    run.frames(kReleaseFrame + 60);

    std::set<const eng::Texture*> pictures;
    std::set<const eng::AudioClip*> clips;
    for (const auto& o : run.engine.objects()) {
        if (auto* image = o->GetComponent<eng::Image>(); image && image->sprite && image->sprite->paint)
            pictures.insert(image->sprite.get());
        if (auto* r = o->GetComponent<eng::MeshRenderer>(); r && r->material && r->material->mainTexture &&
                                                             r->material->mainTexture->paint)
            pictures.insert(r->material->mainTexture.get());
        if (auto* source = o->GetComponent<eng::AudioSource>(); source && source->clip && source->clip->synth)
            clips.insert(source->clip.get());
    }
    EXPECT_GT(pictures.size(), 20u) << "the race's screen pictures are made from recipes";
    for (const eng::Texture* t : pictures) {
        EXPECT_FALSE(t->painted()) << t->name;
        EXPECT_TRUE(t->valid()) << t->name;
    }
    EXPECT_GE(clips.size(), 2u);
    for (const eng::AudioClip* c : clips) {
        EXPECT_FALSE(c->made()) << c->name;
        EXPECT_GT(c->length(), 0.0f) << c->name;
    }
    // Heard all the same, for as long as the clips last.
    auto* heard = eng::audio(run.engine).backendAs<eng::NullAudioBackend>();
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->playCount("music_race"), 1);
    EXPECT_TRUE(heard->isAudible("music_race"));
}

}  // namespace
}  // namespace racetest
