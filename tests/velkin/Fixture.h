#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/Stores.h"
#include "tests/support/TempDir.h"
#ifdef PAPERROUTE_TEST_GAME
#include "velkin/Registration.h"
#else
#include "velkin/FrameworkTypes.h"
#endif

namespace VelkinTest {

constexpr float kFrame = 1.0f / 60;

// A runtime of its own per test: the framework's types (and the game's, with its hooks, in
// a program that links the game), in-memory stores and an empty live scene. Tests that need settings assets or scene files call UseContent first; the content
// folder lives in a temporary directory that outlives the runtime.
class Fixture : public ::testing::Test {
protected:
    Fixture() {
#ifdef PAPERROUTE_TEST_GAME
        Velkin::InstallGame(runtime);
#else
        Velkin::RegisterFrameworkTypes(runtime.Types());
#endif
        runtime.AddService<Engine::Stores>();
    }

    // Writes build.json (an empty Boot scene first, then `scenes`) plus the given files, and
    // installs the folder as the runtime's content.
    void UseContent(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::vector<std::string>& scenes = {}) {
        std::string list = "\"Boot\"";
        for (const auto& name : scenes) list += ", \"" + name + "\"";
        dir.Write("build.json", "{\"scenes\": [" + list + "]}");
        dir.Write("scenes/Boot.json", "{\"objects\": []}");
        for (const auto& [path, text] : files) dir.Write(path, text);
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(dir.Path(), runtime.Types()));
    }
    // A CoreSettings asset with the given fields on top of the defaults.
    void UseCoreSettings(const std::string& fields) {
        UseContent({{"resources/CoreSettings.json", "{\"type\": \"CoreSettings\"" + (fields.empty() ? "" : ", " + fields) + "}"}});
    }

    // Input is fed through a scripted backend because Step polls the backend every frame.
    Engine::ScriptedInput& Input() {
        if (!input) {
            auto backend = std::make_unique<Engine::ScriptedInput>();
            input = backend.get();
            runtime.SetInputBackend(std::move(backend));
        }
        return *input;
    }
    // Space goes down on `frame` (frames count from 1) and up on the next one.
    void PressSpaceOn(long frame) {
        Input().Queue(frame, {Engine::InputEvent::Type::KeyDown, Engine::Key::Space});
        Input().Queue(frame + 1, {Engine::InputEvent::Type::KeyUp, Engine::Key::Space});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }

    std::size_t ObjectCount() const { return scene->Objects().size(); }

    TestSupport::TempDir dir;
    Engine::Runtime runtime;
    Engine::Scene* scene = &runtime.Scenes().ReplaceWithEmpty("Test");
    Engine::ScriptedInput* input = nullptr;
};

}  // namespace VelkinTest
