// Chaos races in-process, the invariants checked after every frame: a careless player on top of
// the autopilot, through the menus, the shop and the races, with adverts that load, fail and are
// skipped at random. BIKERACE_SOAK_RACES raises the number of races.
#include <iostream>

#include "SoakRun.h"

namespace soak {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Races to the end screen in a run of the suite: a few seconds of a normal build. Under the
// sanitizers everything runs many times slower, so fewer; tools/soak rides the long soak there.
constexpr int kRaces = kSanitized ? 4 : 12;
// Races of one run of the game before the next run starts afresh on the same saves.
constexpr int kRacesPerRun = 4;
// No race comes near this many frames, menus and a few restarts included.
constexpr int kFramesPerRace = 20000;

TEST(ChaosSoak, ChaosRacesKeepEveryInvariant) {
    const int wanted = envInt("BIKERACE_SOAK_RACES", kRaces);
    Folder dir;
    ASSERT_FALSE(dir.path().empty());

    int ended = 0, left = 0, runs = 0, frames = 0, purchases = 0;
    game::Chaos::Tally all;
    for (uint64_t seed = 1; ended < wanted; ++seed) {
        // Keys on a desktop and touches with tilt on a phone, in turn.
        SoakRun run(dir.path(), seed, seed % 2 == 0);
        const int want = std::min(kRacesPerRun, wanted - ended);
        const int got = run.ride(want, want * kFramesPerRace);
        ++runs;
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + run.story());
        ASSERT_FALSE(run.invariants->broken()) << run.invariants->brokenInvariant();
        ASSERT_FALSE(run.engine.app().quitRequested()) << "chaos ended the run";
        ASSERT_EQ(got, want) << "the races stopped ending";

        ended += got;
        left += run.invariants->racesLeft();
        frames += run.invariants->framesChecked();
        purchases += run.invariants->purchasesSeen();
        const auto& t = run.chaos->tally();
        all.presses += t.presses;
        all.taps += t.taps;
        all.tilts += t.tilts;
        all.backs += t.backs;
        all.adSettings += t.adSettings;
        all.adSkips += t.adSkips;

        // The run quits as the app does: what it saved is what the next run finds.
        ASSERT_TRUE(run.store->Save());
        eng::Log log;
        log.setEcho(false);
        eng::PrefsStore next(run.store->file(), log);
        EXPECT_FALSE(log.contains("damaged"));
        EXPECT_EQ(next.GetInt("coins"), run.store->GetInt("coins"));
    }
    // The chaos was there: it pressed, tapped, tilted, went back and meddled with the adverts.
    EXPECT_GT(all.presses, 0);
    EXPECT_GT(all.taps, 0);
    EXPECT_GT(all.tilts, 0);
    EXPECT_GT(all.backs, 0);
    EXPECT_GT(all.adSettings, 0);
    std::cout << "races soaked: " << ended << " to the end screen, " << left << " left midway; " << runs
              << " runs, " << frames << " frames; chaos: " << all.presses << " presses, " << all.taps << " taps, "
              << all.tilts << " tilts, " << all.backs << " back keys, " << all.adSettings << " ad settings, "
              << all.adSkips << " adverts skipped; " << purchases << " bicycles bought\n";
}

// Chaos is part of a run's seed: the same seed plays the same mischief to the same saves, another
// seed other mischief. Its draws are its own: the game's random source is left as it was.
TEST(Chaos, TheSeedDecidesTheChaosAndChaosDrawsFromItsOwnSource) {
    constexpr int kFrames = 1000;  // the menus and the start of a race
    auto play = [](uint64_t seed) {
        Folder dir;
        SoakRun run(dir.path(), seed, false);
        run.ride(1, kFrames);
        EXPECT_FALSE(run.invariants->broken()) << run.invariants->brokenInvariant();
        run.store->Save();
        std::string saved;
        for (const char* key : {"coins", "EnvNumber", "CycleCount"}) saved += std::to_string(run.store->GetInt(key)) + ",";
        return std::make_pair(run.chaos->pressed(), saved + run.engine.scenes().activeName());
    };
    const auto first = play(7);
    EXPECT_FALSE(first.first.empty());
    EXPECT_EQ(play(7), first);
    EXPECT_NE(play(8).first, first.first);

    Folder dir;
    SoakRun run(dir.path(), 7, true);
    run.ride(1, 30);  // into the main menu
    eng::Random before = run.engine.random();
    eng::Log log;
    log.setEcho(false);
    for (int f = 31; f < 2000; ++f) run.chaos->poll(f, log);
    EXPECT_GT(run.chaos->tally().taps + run.chaos->tally().presses, 0);
    EXPECT_EQ(run.engine.random().value(), before.value());
}

}  // namespace
}  // namespace soak
