#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

namespace eng {
class PrefsStore;
}

namespace game {

class playerPos;

// What must hold in every frame of the game, looked at after each frame: the rider stays in its
// band (outside it, it may only come back), the ranking stays between first and last, the coin
// balance only falls by the price of a bicycle bought, the preference file the game wrote can
// always be read back, and no object comes or goes between the start of a race and its end screen.
// The first broken invariant is logged ("invariant broken: ...") and ends the run; nothing is
// checked after it. Debug builds check every run, other builds the chaos runs.
class Invariants : public eng::EngineSystem {
public:
    static constexpr int kExitCode = 5;
    static constexpr const char* kBrokenLine = "invariant broken: ";
    // The rider's free band; outside it the rider may only move back towards it.
    static constexpr float kBandLeft = -13.991f;
    static constexpr float kBandRight = -10.578f;
    // The preference file is read back at most this often (after it changed).
    static constexpr int kFileCheckFrames = 60;
#ifdef NDEBUG
    static constexpr bool kOnInEveryRun = false;
#else
    static constexpr bool kOnInEveryRun = true;
#endif

    // The checks of this run, added to the engine the first time.
    static Invariants& install(eng::Engine& engine);

    explicit Invariants(eng::Engine& engine) : engine_(&engine) {}

    void endFrame(eng::Engine& engine) override;
    // The preferences were swapped for another store (a watched race's stand-in, and back): the coin
    // balance is followed from the new store's, not compared with the old one's.
    void storeSwapped() { haveCoins_ = false; }

    bool broken() const { return !broken_.empty(); }
    // What broke first, without the log line's lead-in; empty while everything holds.
    const std::string& brokenInvariant() const { return broken_; }
    int framesChecked() const { return frames_; }
    // Races followed from their first frame to their end screen, and those left before it.
    int racesToTheEnd() const { return racesEnded_; }
    int racesLeft() const { return racesLeft_; }
    int purchasesSeen() const { return purchases_; }
    int fileReadsBack() const { return fileReads_; }

private:
    // Each returns what is wrong, or an empty string.
    std::string checkRace(eng::Engine& engine);
    std::string checkRider();
    std::string checkPosition() const;
    std::string checkObjects(eng::Engine& engine) const;
    std::string checkCoins(eng::PrefsStore& store);
    std::string checkFile(const eng::PrefsStore& store);
    void fail(eng::Engine& engine, const std::string& what);
    static int raceObjectCount(const eng::Engine& engine);

    eng::Engine* engine_;
    std::string broken_;
    int frames_ = 0;

    // The race under way: from the first frame of a "Gameplay" load to its end screen.
    int seenLoads_ = -1;
    bool racing_ = false;
    int raceObjects_ = 0;
    int racesEnded_ = 0;
    int racesLeft_ = 0;
    eng::Ref<playerPos> ranking_;
    bool haveX_ = false;
    float lastX_ = 0.0f;

    // The balance and the bicycles owned when last looked at.
    bool haveCoins_ = false;
    int32_t coins_ = 0;
    bool ownedA_ = false;
    bool ownedB_ = false;
    int purchases_ = 0;

    // The preference file as last seen: once the game has written it, it must stay readable.
    struct FileStamp {
        bool exists = false;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stamp(const std::string& path);
    bool haveStamp_ = false;
    FileStamp fileStamp_;
    int fileCheckedAt_ = 0;
    int fileReads_ = 0;
};

}  // namespace game
