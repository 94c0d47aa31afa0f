/*
 * Watches a running game from outside and ends the run at the first rule it finds broken. Each
 * endFrame looks at the race, then the saved coins, then the preference file, and leaves out the
 * later checks once one has a finding, which fail logs before it quits. The race checks hang on
 * the scene load count: a new load resets their bookkeeping, and the object count taken then is
 * the measure for the rest of that race. The coin and file checks compare with what they
 * remembered at the previous look, so their first look only records.
 */
#include "game/tools/Invariants.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "game/menus/shop.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/tools/RaceWatch.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdOverlayPresenter.h"

namespace game {

namespace {

// Rounding of the rider's position between two frames.
constexpr float kSlack = 1e-4f;
constexpr const char* kOwned = "true";

std::string number(float v) {
    std::ostringstream s;
    s.precision(5);
    s << std::fixed << v;
    return s.str();
}

// The ad overlays are the platform's drawing of the adverts, rebuilt whenever an advert comes or
// goes; they are not objects of the race.
bool isAdOverlay(const eng::GameObject& root) { return root.name() == eng::AdOverlayPresenter::kRootName; }

// An object waiting to be destroyed counts as nothing, but its children are still visited.
// raceObjectCount applies the same rule to single objects, so what it takes off for an overlay
// matches what it added.
int subtreeSize(const eng::GameObject& o) {
    int n = o.destroyPending() ? 0 : 1;
    for (const eng::Transform* c : o.transform().children()) n += subtreeSize(c->gameObject());
    return n;
}

bool readSmallFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

Invariants& Invariants::install(eng::Engine& engine) {
    // At most one instance is added to an engine, so every caller shares the same counters and the
    // same first finding.
    if (auto* there = engine.service<Invariants>()) return *there;
    return engine.addService(std::make_unique<Invariants>(engine));
}

void Invariants::endFrame(eng::Engine& engine) {
    // Only the first finding is kept; this also keeps fail from logging and quitting again in
    // later frames.
    if (broken()) return;
    ++frames_;
    std::string what = checkRace(engine);
    // Without a preference store only the race is checked.
    if (auto* store = engine.service<eng::PrefsStore>(); store && what.empty()) {
        what = checkCoins(*store);
        if (what.empty()) what = checkFile(*store);
    }
    if (!what.empty()) fail(engine, what);
}

void Invariants::fail(eng::Engine& engine, const std::string& what) {
    // A filled broken_ is what makes broken() true and so halts the checks from the next frame on.
    broken_ = what + " (frame " + std::to_string(engine.time().frameCount()) + ", scene \"" +
              engine.scenes().activeName() + "\")";
    engine.log().error(kBrokenLine + broken_);
    engine.app().Quit();
}

std::string Invariants::checkRace(eng::Engine& engine) {
    const auto& scenes = engine.scenes();
    // The load count and not the name marks a new race, because a restart loads a scene of the
    // same name.
    if (scenes.loadCount() != seenLoads_) {
        seenLoads_ = scenes.loadCount();
        // Still racing when the next load arrives means that no end flag was seen, so the race was
        // left early.
        if (racing_) ++racesLeft_;
        racing_ = scenes.activeName() == RaceWatch::kRaceScene;
        haveX_ = false;
        // This frame built the race and ran its setups: what exists now is the race.
        if (racing_) raceObjects_ = raceObjectCount(engine);
        ranking_.reset(racing_ ? engine.FindObjectOfType<playerPos>(true) : nullptr);
    }
    if (scenes.activeName() != RaceWatch::kRaceScene) return {};

    std::string what = checkRider();
    if (what.empty()) what = checkPosition();
    // The objects are compared before the end flags are read, so the frame that raises a flag is
    // still checked. After it the end screen may add or remove objects freely, while the rider
    // goes on being checked until the scene changes.
    if (what.empty() && racing_) {
        what = checkObjects(engine);
        if (SimpleGUI::isLevelclear || SimpleGUI::isGameOver) {
            racing_ = false;
            ++racesEnded_;
        }
    }
    return what;
}

std::string Invariants::checkRider() {
    playerControl* rider = playerControl::instance.get();
    if (!rider) {
        // The last x is dropped with the rider, so that a later one is not compared with where an
        // earlier one stood.
        haveX_ = false;
        return {};
    }
    const float x = rider->transform().position().x;
    // Inside the band one physics step moves the rider at most 4 units a second: that far it may
    // overshoot an edge. Outside, it may only come back.
    const float reach = 4.0f * engine_->time().fixedDeltaTime() + kSlack;
    // With a physics step of 0.02 seconds, reach is 4 * 0.02 + 0.0001 = 0.0801, which lets x go
    // down to about -14.0711 and up to about -10.4979. The two "further out" cases need the
    // previous frame to be outside on the same side as well, so the step that crosses an edge is
    // judged by reach alone.
    std::string what;
    const bool left = x <= kBandLeft;
    const bool right = x > kBandRight;
    if (left && x < kBandLeft - reach)
        what = "the rider is at x = " + number(x) + ", past the left edge of its band (" + number(kBandLeft) + ")";
    else if (right && x > kBandRight + reach)
        what = "the rider is at x = " + number(x) + ", past the right edge of its band (" + number(kBandRight) + ")";
    else if (haveX_ && left && lastX_ <= kBandLeft && x < lastX_ - kSlack)
        what = "the rider moved further out of its band on the left: x from " + number(lastX_) + " to " + number(x);
    else if (haveX_ && right && lastX_ > kBandRight && x > lastX_ + kSlack)
        what = "the rider moved further out of its band on the right: x from " + number(lastX_) + " to " + number(x);
    lastX_ = x;
    haveX_ = true;
    return what;
}

std::string Invariants::checkPosition() const {
    const playerPos* ranking = ranking_.get();
    if (!ranking || !playerControl::raceRunning()) return {};
    // Rivals switched off for the level still count where they stand.
    const int last = static_cast<int>(ranking->Target.size()) + 1;
    // With five entries in Target, last is 6 and the positions 1 to 6 pass.
    const int at = playerPos::player_Pos;
    if (at >= 1 && at <= last) return {};
    return "the player's position is " + std::to_string(at) + ", outside 1.." + std::to_string(last);
}

// With 120 live objects, 4 of them in an overlay, the result is 116. If overlays were counted, an
// advert coming or going in mid-race would look like a race object created or removed.
int Invariants::raceObjectCount(const eng::Engine& engine) {
    int n = 0;
    for (const auto& o : engine.objects()) {
        if (!o->destroyPending()) ++n;
        if (!o->transform().parent() && isAdOverlay(*o)) n -= subtreeSize(*o);
    }
    return n;
}

std::string Invariants::checkObjects(eng::Engine& engine) const {
    const int now = raceObjectCount(engine);
    if (now == raceObjects_) return {};
    std::string what = std::to_string(raceObjects_) + " objects at the start of the race, " + std::to_string(now) +
                       " now";
    if (now > raceObjects_) {
        // The newest is the likeliest culprit.
        const auto& all = engine.objects();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (!(*it)->destroyPending() && !isAdOverlay((*it)->transform().root().gameObject())) {
                what += " (the newest is \"" + (*it)->name() + "\")";
                break;
            }
        return "an object was created during the race: " + what;
    }
    return "an object was removed during the race: " + what;
}

std::string Invariants::checkCoins(eng::PrefsStore& store) {
    const int32_t coins = store.GetInt("coins");
    const bool ownedA = store.GetString("cycleA") == kOwned;
    const bool ownedB = store.GetString("cycleB") == kOwned;
    std::string what;
    if (haveCoins_) {
        // A bicycle that has become owned since the last look allows a fall of up to its price,
        // and two at once allow the sum. With nothing bought, a balance of 500 may stay or rise,
        // but 499 is a finding. The 64-bit arithmetic keeps the subtraction from overflowing.
        int64_t spent = 0;
        if (ownedA && !ownedA_) spent += shop::kPriceBike2;
        if (ownedB && !ownedB_) spent += shop::kPriceBike3;
        if (spent > 0) ++purchases_;
        if (int64_t{coins} < int64_t{coins_} - spent)
            what = "the coins fell from " + std::to_string(coins_) + " to " + std::to_string(coins) +
                   (spent > 0 ? ", more than the " + std::to_string(spent) + " of the bicycle bought"
                              : " with nothing bought");
    }
    haveCoins_ = true;
    coins_ = coins;
    ownedA_ = ownedA;
    ownedB_ = ownedB;
    return what;
}

// A path that cannot be looked up gives the default stamp and so counts as missing. The inode
// tells a file that was swapped in by a rename from the one before it, even at equal size and
// time.
Invariants::FileStamp Invariants::stamp(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!S_ISREG(st.st_mode)) s.size = -1;  // not a file at all
    return s;
}

std::string Invariants::checkFile(const eng::PrefsStore& store) {
    const std::string path = store.file().string();
    if (path.empty()) return {};  // a store in memory
    // After a look at frame 120 the next one comes at frame 180 at the earliest; the first look is
    // not held back.
    if (haveStamp_ && frames_ - fileCheckedAt_ < kFileCheckFrames) return {};
    fileCheckedAt_ = frames_;
    const FileStamp now = stamp(path);
    if (!haveStamp_) {
        // What the game found at its start has been dealt with by the store's loader.
        haveStamp_ = true;
        fileStamp_ = now;
        return {};
    }
    if (now == fileStamp_) return {};
    const bool was = fileStamp_.exists;
    // Stored before the files are read, so that an unchanged file is not read again at the next
    // look.
    fileStamp_ = now;
    if (!now.exists) return was ? "the preference file " + path + " is gone" : std::string{};

    // Written since it was last looked at: it must load as it is, and so must its backup.
    for (const std::string& file : {path, store.backupFile().string()}) {
        const FileStamp s = file == path ? now : stamp(file);
        // The backup may be missing; the main file was found to exist just above.
        if (!s.exists && file != path) continue;
        if (s.size < 0) return "the preference file " + file + " is not a regular file";
        // Checked before reading, so that an oversized file is not pulled into memory.
        if (s.size > static_cast<int64_t>(eng::PrefsStore::kMaxFileBytes))
            return "the preference file " + file + " is " + std::to_string(s.size) + " bytes long";
        std::string bytes, why;
        eng::PrefsStore::Values values;
        if (!readSmallFile(file, bytes)) return "the preference file " + file + " cannot be opened";
        if (!eng::PrefsStore::parse(bytes, values, why))
            return "the preference file " + file + " does not load: " + why;
    }
    // Counts rounds of reading, not files: the main file and its backup together add one.
    ++fileReads_;
    return {};
}

}  // namespace game
