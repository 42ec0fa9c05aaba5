/*
 * Keeps one TypeInfo per registered class and finds it by C++ type, simple name or full name. The
 * vector owns the entries while both maps hold plain pointers to them, which stay valid as the
 * vector grows because each entry has its own allocation.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Error.h"

namespace Engine {

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Checked before anything is stored, so a clash throws with the registry unchanged.
    auto simple = byName_.find(info->simpleName);
    if (simple != byName_.end())
        throw Error("Two registered types share the name " + info->simpleName + ": " + simple->second->fullName +
                    " and " + info->fullName + ". Content must then name them in full.");
    const TypeInfo& ref = *info;
    byType_.emplace(ref.type, &ref);
    byName_.emplace(ref.simpleName, &ref);
    if (ref.fullName != ref.simpleName) byName_.emplace(ref.fullName, &ref);
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names(TypeInfo::Kind kind) const {
    std::vector<std::string> out;
    for (const auto& t : types_)
        if (t->kind == kind) out.push_back(t->simpleName);
    // Sorted so the list does not depend on registration order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Engine
