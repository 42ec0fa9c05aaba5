/*
 * Turns component hooks into text lines that tests can compare in order. Each component prefixes
 * its lines with its tag, so several can share one journal.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace EngineTest {

// A shared journal that recording components write their hooks into, "A.OnStart".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // Leaves the journal empty, so the next call returns only lines written after this one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class RecordingComponent : public Engine::Component {
public:
    // Keeps a reference to the journal, which must therefore outlive the component, its
    // OnDestroyed included.
    RecordingComponent(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void()> onCreated, onStart, onUpdate;
    bool recordFrames = false;  // OnUpdate and friends are noisy; off unless a test asks

protected:
    void OnCreated() override { Note("OnCreated"); if (onCreated) onCreated(); }
    void OnEnabled() override { Note("OnEnabled"); }
    void OnDisabled() override { Note("OnDisabled"); }
    void OnStart() override { Note("OnStart"); if (onStart) onStart(); }
    // The callback runs even when recordFrames is off, and after the line is written.
    void OnUpdate() override { if (recordFrames) Note("OnUpdate"); if (onUpdate) onUpdate(); }
    void OnFixedUpdate() override { if (recordFrames) Note("OnFixedUpdate"); }
    void OnLateUpdate() override { if (recordFrames) Note("OnLateUpdate"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnDestroyed() override { Note("OnDestroyed"); }

private:
    void Note(const char* hook) { journal_.Add(tag_ + "." + hook); }
    Journal& journal_;
    std::string tag_;
};

}  // namespace EngineTest
