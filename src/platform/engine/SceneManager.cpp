/*
 * Holds the list of scenes and decides when a requested load is due. Requests merely record an
 * index; takeDueLoad later hands it out once, with a direct request ahead of a background one.
 */
#include "platform/engine/SceneManager.h"

namespace eng {

namespace {
// nameOf returns a reference, so a bad index needs a string that outlives the call.
const std::string kNoName;
}

int SceneManager::addScene(std::string name, Builder build) {
    scenes_.push_back({std::move(name), std::move(build)});
    return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::indexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::nameOf(int index) const {
    if (index < 0 || index >= sceneCount()) return kNoName;
    return scenes_[static_cast<size_t>(index)].name;
}

const std::string& SceneManager::activeName() const { return nameOf(active_); }

// A later request replaces an earlier one. A background load in progress is dropped, and its
// operation stops advancing without becoming done.
void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCount()) return;  // not in the build list: nothing happens
    pending_ = index;
    async_.reset();
}

// An unknown name becomes -1, which the index overload ignores.
void SceneManager::LoadScene(const std::string& name) { LoadScene(indexOf(name)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= sceneCount()) {
        // Done at once, with progress still 0, so a caller polling isDone does not wait for a load
        // that will not come.
        op->done_ = true;
        return op;
    }
    op->target_ = index;
    async_ = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return LoadSceneAsync(indexOf(name));
}

std::optional<int> SceneManager::takeDueLoad() {
    if (pending_ >= 0) {
        int i = pending_;
        pending_ = -1;
        return i;
    }
    if (async_) {
        async_->progress_ += 1.0f / kAsyncFrames;
        // Ten steps of 0.1 need not sum to exactly 1 in float, so the test allows some slack and
        // the tenth call completes the load.
        if (async_->progress_ >= 0.999f) {
            async_->progress_ = 1.0f;
            async_->done_ = true;
            int i = async_->target_;
            async_.reset();
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace eng
