#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Velkin::Common {

// A list of callbacks called in order of registration. Add returns a handle; removing by
// handle or by owner takes away one registration (an owner's most recent). A call reaches
// exactly the callbacks registered when it began, whatever they add or remove meanwhile.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Handle Add(Callback callback, const void* owner = nullptr) {
        const Handle handle = nextHandle_++;
        entries_.push_back({handle, owner, std::make_shared<const Callback>(std::move(callback))});
        return handle;
    }
    void Remove(Handle handle) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->handle == handle) {
                entries_.erase(it);
                return;
            }
    }
    void RemoveOwner(const void* owner) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot)
            if (*entry.callback) (*entry.callback)(args...);
    }
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Handle handle;
        const void* owner;
        std::shared_ptr<const Callback> callback;
    };
    std::vector<Entry> entries_;
    Handle nextHandle_ = 1;
};

}  // namespace Velkin::Common
