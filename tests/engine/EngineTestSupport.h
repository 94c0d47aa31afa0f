/*
 * Shared helpers for the engine tests: a component that writes its name and the hook it receives
 * into a journal, as in "rider.Update", and two searches that turn the journal into positions and
 * counts for the checks.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enginetest {

// Records every hook it gets, with its own name, into a shared journal.
class Recorder : public eng::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name, int order = 0)
        : journal_(journal), name_(std::move(name)), order_(order) {}
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDestroy() override { note("OnDestroy"); }
    int executionOrder() const override { return order_; }

    void note(const std::string& what) { journal_.push_back(name_ + "." + what); }

private:
    // Held by reference, so the journal must outlive the component, including the hooks it gets at
    // engine teardown.
    std::vector<std::string>& journal_;
    std::string name_;
    int order_;
};

// Gives the first match, or -1 when absent, which compares below every real position.
inline int indexOf(const std::vector<std::string>& j, const std::string& entry) {
    for (size_t i = 0; i < j.size(); ++i)
        if (j[i] == entry) return static_cast<int>(i);
    return -1;
}

inline int countOf(const std::vector<std::string>& j, const std::string& entry) {
    int n = 0;
    for (const auto& e : j) n += e == entry;
    return n;
}

constexpr double kFrame = 1.0 / 30.0;

}  // namespace enginetest
