/*
 * Finds a scene's components by type without casting each one. Add files a component under its
 * exact class at its sorted place, Update remembers for each searched type which groups convert to
 * it, and Collect reads those groups in scene order. Remove needs the order that was given to Add,
 * because it looks the entry up by that key.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// The component's own enabled flag plays no part: a disabled component on an active object is
// still found.
bool Searchable(const Component& c) { return c.GetSceneObject().ActiveInHierarchy() && !c.IsBeingDestroyed(); }

}  // namespace

ComponentIndex::Group& ComponentIndex::GroupOf(const std::type_info& type) {
    auto [it, inserted] = groupByType_.try_emplace(&type, groups_.size());
    if (inserted) groups_.emplace_back();
    return groups_[it->second];
}

void ComponentIndex::Add(Component& component, Order order) {
    auto& entries = GroupOf(typeid(component)).entries;
    // Nearly always an append: new components mostly sit on the newest objects.
    auto at = entries.end();
    if (!entries.empty() && order < entries.back().order)
        at = std::upper_bound(entries.begin(), entries.end(), order, [](const Order& o, const Entry& e) { return o < e.order; });
    entries.insert(at, Entry{order, &component});
}

void ComponentIndex::Remove(const Component& component, Order order) {
    auto found = groupByType_.find(&typeid(component));
    if (found == groupByType_.end()) return;
    auto& entries = groups_[found->second].entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), order, [](const Entry& e, const Order& o) { return e.order < o; });
    // lower_bound may land on the next larger entry, so the pointer is compared before erasing.
    if (at != entries.end() && at->component == &component) entries.erase(at);
}

void ComponentIndex::Clear() {
    // The groups themselves stay, since groupByType_ and the cached queries refer to them by
    // index.
    for (Group& group : groups_) group.entries.clear();
}

const ComponentIndex::Query& ComponentIndex::Update(const std::type_info& wanted, Converts converts) const {
    Query& query = queries_[&wanted];
    auto judge = [&](std::size_t group) {
        const auto& entries = groups_[group].entries;
        // False means no verdict yet, not "no match": without a component there is nothing to
        // cast.
        if (entries.empty()) return false;
        if (converts(entries.front().component)) query.matching.push_back(group);
        return true;
    };
    // Retry the postponed groups before judging new ones; the other way round, a new empty group
    // would be judged twice in one call.
    std::erase_if(query.unjudged, judge);
    for (; query.judged < groups_.size(); ++query.judged)
        if (!judge(query.judged)) query.unjudged.push_back(query.judged);
    return query;
}

void ComponentIndex::Collect(const std::type_info& wanted, Converts converts, std::vector<Component*>& out) const {
    const Query& query = Update(wanted, converts);
    if (query.matching.size() == 1) {
        for (const Entry& e : groups_[query.matching.front()].entries)
            if (Searchable(*e.component)) out.push_back(e.component);
        return;
    }
    // Several classes match (a base type): merge their sorted runs into scene order.
    std::vector<Entry>& merged = merged_;
    merged.clear();
    for (std::size_t group : query.matching) {
        const auto middle = static_cast<std::ptrdiff_t>(merged.size());
        for (const Entry& e : groups_[group].entries)
            if (Searchable(*e.component)) merged.push_back(e);
        // Both halves are already sorted, so merging objects 1 and 4 with object 2 gives 1, 2, 4.
        std::inplace_merge(merged.begin(), merged.begin() + middle, merged.end(),
                           [](const Entry& a, const Entry& b) { return a.order < b.order; });
    }
    out.reserve(out.size() + merged.size());
    std::transform(merged.begin(), merged.end(), std::back_inserter(out), [](const Entry& e) { return e.component; });
}

}  // namespace Engine
