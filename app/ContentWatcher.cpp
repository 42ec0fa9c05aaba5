#include "app/ContentWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace PaperRoute {
namespace {

// Stands for every file when the kernel dropped events (its queue overflowed).
constexpr const char* kEverything = "*";

constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;

}  // namespace

// The thread that reads inotify: it keeps the set of saved files for the game's thread to
// take, and wakes a sleeping game.
class ContentWatcher::Watch {
public:
    explicit Watch(std::filesystem::path root) : root_(std::move(root)) {
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (inotify_ < 0 || wake_ < 0) {
            Engine::Log::Error(std::string("Cannot watch the content folder: ") + std::strerror(errno));
            return;
        }
        // Every directory is watched before the game plays on, so no save made after the
        // start can be missed.
        AddTree(root_);
        thread_ = std::thread([this] { Run(); });
    }
    ~Watch() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stop_ = true;
            }
            Wake();
            thread_.join();
        }
        if (inotify_ >= 0) ::close(inotify_);
        if (wake_ >= 0) ::close(wake_);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool Any() const { return any_.load(std::memory_order_acquire); }

    std::set<std::string> Take() {
        std::lock_guard lock(mutex_);
        any_.store(false, std::memory_order_release);
        return std::exchange(saved_, {});
    }

    // Waits until the thread has read every event the kernel holds now.
    std::set<std::string> Flush() {
        if (thread_.joinable()) {
            std::unique_lock lock(mutex_);
            const unsigned long ticket = ++asked_;
            lock.unlock();
            Wake();
            lock.lock();
            done_.wait(lock, [&] { return served_ >= ticket; });
        }
        return Take();
    }

    void Wait(std::chrono::milliseconds longest) {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, longest, [&] { return !saved_.empty() || stop_; });
    }

private:
    void Wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }

    void AddTree(const std::filesystem::path& dir) {
        AddDirectory(dir);
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::error_code kindError;
            if (it->is_directory(kindError)) AddDirectory(it->path());
        }
    }
    void AddDirectory(const std::filesystem::path& dir) {
        const int wd = inotify_add_watch(inotify_, dir.c_str(), kFileEvents | IN_ONLYDIR);
        if (wd >= 0) {
            dirs_[wd] = dir;
        } else if (!toldUnwatched_) {
            // Most often the system's limit of watches (fs.inotify.max_user_watches).
            toldUnwatched_ = true;
            Engine::Log::Error("Cannot watch " + dir.string() + " for saves: " + std::strerror(errno) +
                               "; saves in it and in folders like it are not seen.");
        }
    }

    void Run() {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
            Drain();
            if (fds[1].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
                std::lock_guard lock(mutex_);
                if (stop_) {
                    done_.notify_all();
                    return;
                }
                served_ = asked_;
                done_.notify_all();
            }
        }
    }

    // Reads every event there is; a new directory is watched at once and its files count
    // as saved.
    void Drain() {
        alignas(inotify_event) char buffer[16384];
        std::set<std::string> saved;
        for (;;) {
            const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
            if (length <= 0) break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    saved.insert(kEverything);
                    continue;
                }
                if (event->mask & IN_IGNORED) {
                    dirs_.erase(event->wd);
                    continue;
                }
                const auto dir = dirs_.find(event->wd);
                if (dir == dirs_.end() || event->len == 0) continue;
                const std::filesystem::path path = dir->second / event->name;
                if (event->mask & IN_ISDIR) {
                    if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                        AddTree(path);
                        saved.insert(kEverything);
                    }
                    continue;
                }
                // A created file is counted when it is closed after writing.
                if (event->mask == IN_CREATE) continue;
                saved.insert(path.lexically_normal().string());
            }
        }
        if (saved.empty()) return;
        std::lock_guard lock(mutex_);
        saved_.merge(saved);
        any_.store(true, std::memory_order_release);
        done_.notify_all();
    }

    std::filesystem::path root_;
    int inotify_ = -1, wake_ = -1;
    std::map<int, std::filesystem::path> dirs_;  // only the thread touches it once running
    bool toldUnwatched_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    std::set<std::string> saved_;
    std::atomic<bool> any_{false};
    unsigned long asked_ = 0, served_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

ContentWatcher::ContentWatcher(Engine::Runtime& runtime, std::filesystem::path contentDir)
    : runtime_(runtime), root_(std::move(contentDir)), watch_(std::make_unique<Watch>(root_)) {}

ContentWatcher::~ContentWatcher() = default;

void ContentWatcher::Poll() {
    if (!watch_->Any()) return;
    Act(watch_->Take());
}

bool ContentWatcher::CheckNow() { return Act(watch_->Flush()); }

void ContentWatcher::WaitForSave(std::chrono::milliseconds longest) { watch_->Wait(longest); }

bool ContentWatcher::Act(std::set<std::string> saved) {
    if (saved.empty()) return false;
    const auto* library = dynamic_cast<const Engine::ContentLibrary*>(runtime_.Content());
    const std::string scene = runtime_.Scenes().Active().Name();
    if (library && !saved.count(kEverything)) {
        const std::set<std::string> used = library->FilesUsedBy(scene);
        const bool touched = std::any_of(saved.begin(), saved.end(), [&](const std::string& f) { return used.count(f) > 0; });
        if (!touched) {
            for (const std::string& file : saved)
                if (file.ends_with(".json"))
                    Engine::Log::Info("Saved " + file + ": the running scene " + scene + " does not use it; nothing reloaded.");
            return false;
        }
    }
    return Reload();
}

bool ContentWatcher::Reload() {
    const std::string scene = runtime_.Scenes().Active().Name();
    const auto* running = dynamic_cast<const Engine::ContentLibrary*>(runtime_.Content());
    std::unique_ptr<Engine::ContentLibrary> edited;
    std::vector<std::string> problems;
    {
        // Everything the running game uses is read once from a fresh library: the scene with
        // its templates, and what the game asked for by name as it ran (the settings, the
        // street parts they name), so a faulty settings asset is caught here too and not
        // after the scene was replaced.
        Engine::LogCapture capture;
        try {
            edited = std::make_unique<Engine::ContentLibrary>(root_, runtime_.Types());
            const auto& names = edited->SceneNames();
            if (std::find(names.begin(), names.end(), scene) == names.end())
                throw std::runtime_error((root_ / "build.json").lexically_normal().string() +
                                         ": $.scenes: expected the running scene '" + scene + "' to be listed");
            (void)edited->LoadScene(scene);
            if (running)
                for (const Engine::ContentLibrary::Lookup& lookup : running->RuntimeLookups()) {
                    const bool isTemplate = *lookup.type == typeid(Engine::SceneObject);
                    const auto file = root_ / (isTemplate ? "templates" : "resources") / (lookup.name + ".json");
                    std::error_code error;
                    if (!std::filesystem::is_regular_file(file, error)) continue;  // as missing as it was
                    if (isTemplate)
                        (void)edited->LoadTemplate(lookup.name);
                    else
                        (void)edited->FindAsset(*lookup.type, lookup.name);
                }
        } catch (const std::exception& error) {
            problems.push_back(error.what());
        }
        for (const std::string& line : capture.Errors())
            if (std::find(problems.begin(), problems.end(), line) == problems.end()) problems.push_back(line);
    }
    if (!problems.empty()) {
        for (const std::string& line : problems) Engine::Log::Error(line);
        Engine::Log::Info("The running scene " + scene + " is kept; fix the file and save it again.");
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
