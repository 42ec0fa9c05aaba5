#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

// "Velkin.Core.GameStateMachine" for Velkin::Core::GameStateMachine: the demangled
// name with namespaces joined by '.'.
std::string FullTypeName(const std::type_info& type);

// The last '.'-separated piece of the full name: "GameStateMachine".
std::string_view SimpleTypeName(std::string_view fullName);

template <class T>
const std::string& TypeName() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

template <class T>
std::string_view SimpleTypeName() {
    return SimpleTypeName(TypeName<T>());
}

}  // namespace Engine
