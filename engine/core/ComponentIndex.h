#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;

// A scene's components grouped by their exact class, so that a search by type looks only
// at the groups whose class can be that type instead of casting every component of the
// scene. Each group stays sorted by scene order (the object's place in the scene, then the
// component's place on its object), which is the order searches report.
class ComponentIndex {
public:
    // Where a component stands in its scene. Both numbers come from one counter of the
    // scene: `object` grows with each object created or adopted, `slot` with each
    // component attached, so on one object a later component has a larger slot.
    struct Order {
        std::uint64_t object = 0;
        std::uint64_t slot = 0;
        auto operator<=>(const Order&) const = default;
    };
    // Whether a component converts to the searched type. Asked once per class and type.
    using Converts = bool (*)(const Component*);

    void Add(Component& component, Order order);
    void Remove(const Component& component, Order order);
    // Forgets every component; what was learnt about classes stays valid and is kept.
    void Clear();

    // Appends the components that convert to `wanted` and sit on active objects, none of
    // them being destroyed, in scene order.
    void Collect(const std::type_info& wanted, Converts converts, std::vector<Component*>& out) const;

private:
    struct Entry {
        Order order;
        Component* component;
    };
    struct Group {
        std::vector<Entry> entries;
    };
    // What is known about one searched type: the groups whose class converts to it, and
    // how many groups have been judged (groups are never removed, so the verdicts hold).
    struct Query {
        std::vector<std::size_t> matching;
        std::vector<std::size_t> unjudged;  // were empty when judged: no component to cast
        std::size_t judged = 0;
    };

    Group& GroupOf(const std::type_info& type);
    const Query& Update(const std::type_info& wanted, Converts converts) const;

    // Keyed by the type_info object, not by the class name: hashing a pointer is cheap, and
    // should a class have two type_info objects, it only gets two groups, each judged on
    // its own, while an object always reports the same one.
    std::vector<Group> groups_;
    std::unordered_map<const std::type_info*, std::size_t> groupByType_;
    // A cache filled by searches, hence mutable: it never changes what a search reports.
    mutable std::unordered_map<const std::type_info*, Query> queries_;
    mutable std::vector<Entry> merged_;  // scratch of Collect, kept so searches allocate nothing
};

}  // namespace Engine
