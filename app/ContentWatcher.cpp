#include "app/ContentWatcher.h"

#include <algorithm>
#include <stdexcept>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace PaperRoute {
namespace {

constexpr std::chrono::milliseconds kLookEvery{250};

}  // namespace

ContentWatcher::ContentWatcher(Engine::Runtime& runtime, std::filesystem::path contentDir)
    : runtime_(runtime), root_(std::move(contentDir)), seen_(Take()), nextLook_(std::chrono::steady_clock::now() + kLookEvery) {}

ContentWatcher::Snapshot ContentWatcher::Take() const {
    Snapshot files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto time = it->last_write_time(fileError).time_since_epoch().count();
        const auto size = it->file_size(fileError);
        if (!fileError) files[it->path().generic_string()] = {static_cast<std::int64_t>(time), size};
    }
    return files;
}

void ContentWatcher::Poll() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return;
    nextLook_ = now + kLookEvery;
    CheckNow();
}

bool ContentWatcher::CheckNow() {
    Snapshot now = Take();
    if (now == seen_) return false;
    seen_ = std::move(now);
    return Reload();
}

bool ContentWatcher::Reload() {
    const std::string scene = runtime_.Scenes().Active().Name();
    std::unique_ptr<Engine::ContentLibrary> edited;
    try {
        // Everything the scene needs is read through its templates and assets, so loading
        // it once from a fresh library proves the edit before the running scene is touched.
        edited = std::make_unique<Engine::ContentLibrary>(root_, runtime_.Types());
        const auto& names = edited->SceneNames();
        if (std::find(names.begin(), names.end(), scene) == names.end())
            throw std::runtime_error((root_ / "build.json").string() + ": $.scenes: the running scene '" + scene +
                                     "' is no longer listed");
        (void)edited->LoadScene(scene);
    } catch (const std::exception& error) {
        Engine::Log::Error(error.what());
        return false;
    }
    // The running scene goes while the content it was made from still exists, then the
    // edited content comes in and the scene is loaded again from it.
    runtime_.Scenes().ReplaceWithEmpty("Reloading");
    runtime_.SetContent(std::move(edited));
    if (!runtime_.Scenes().LoadNow(scene)) return false;
    ++reloads_;
    Engine::Log::Info("Reloaded " + scene + " after a content edit.");
    return true;
}

}  // namespace PaperRoute
