#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

// A background scene load. Its progress grows over several frames; when it reaches 1 the loaded
// scene replaces the current one at the start of the next frame.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    int target_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
};

// The build list and what is loaded. A load takes effect at the start of the next frame.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    static constexpr int kAsyncFrames = 10;

    // Adds a scene to the build list; returns its build index.
    int addScene(std::string name, Builder build);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    int indexOf(const std::string& name) const;
    const std::string& nameOf(int index) const;

    void LoadScene(int index);
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);

    // The loaded scene: -1 and "" before the first load.
    int activeIndex() const { return active_; }
    const std::string& activeName() const;
    int loadCount() const { return loads_; }
    bool loadPending() const { return pending_ >= 0; }

    // Engine side: advances background loads; returns the scene to build now, if any.
    std::optional<int> takeDueLoad();
    const Builder& builder(int index) const { return scenes_.at(static_cast<size_t>(index)).build; }
    void markLoaded(int index) {
        active_ = index;
        ++loads_;
    }

private:
    struct Def {
        std::string name;
        Builder build;
    };
    std::vector<Def> scenes_;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> async_;
    int active_ = -1;
    int loads_ = 0;
};

}  // namespace eng
