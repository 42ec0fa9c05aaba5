#include "engine/core/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Process-wide so that references can outlive scenes (caches of scene services do).
// Only the main thread creates and destroys objects, so no locking.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: a default id finds nothing
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Room for every slot on the free list, taken now: a destructor must never
        // allocate (it runs while memory is short, and while an exception unwinds).
        if (table.free.capacity() < table.slots.size()) table.free.reserve(table.slots.capacity());
    }
    table.slots[index].object = this;
    id_ = {index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    table.free.push_back(id_.index);
    --table.live;
}

const std::string& Object::Name() const {
    static const std::string empty;
    return empty;
}

Object* Object::Find(ObjectId id) {
    auto& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace Engine
