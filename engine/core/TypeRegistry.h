#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/TypeName.h"

namespace Engine {

struct MethodInfo {
    std::string name;
    std::function<void(Object&)> call;
};

// What a component or asset class declares about itself, once, in
//   static void Describe(Engine::TypeBuilder& type);
// Fields by their editor names, members callable by name (scheduled calls, clip events).
// A subclass calls its base's Describe first.
class TypeBuilder {
public:
    template <class C, class F>
    TypeBuilder& Field(std::string name, F C::*member) {
        fields_.Field(std::move(name), member);
        return *this;
    }
    // Rules of the field declared last (FieldList::Range and the rest).
    TypeBuilder& Range(double min, double max) {
        fields_.Range(min, max);
        return *this;
    }
    TypeBuilder& AtLeast(double min) {
        fields_.AtLeast(min);
        return *this;
    }
    TypeBuilder& Required() {
        fields_.Required();
        return *this;
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*member)()) {
        methods_.push_back({std::move(name), [member](Object& object) { (static_cast<C&>(object).*member)(); }});
        return *this;
    }

private:
    friend class TypeRegistry;
    FieldList<Object> fields_;
    std::vector<MethodInfo> methods_;
};

struct TypeInfo {
    enum class Kind { Component, Asset };

    std::string fullName;    // "Velkin.Core.GameStateMachine"
    std::string simpleName;  // "GameStateMachine"
    std::type_index type;
    Kind kind;
    std::function<std::unique_ptr<Object>()> create;
    FieldList<Object> fields;
    std::vector<MethodInfo> methods;

    const MethodInfo* FindMethod(std::string_view name) const {
        for (const auto& m : methods)
            if (m.name == name) return &m;
        return nullptr;
    }
};

template <class T>
concept Describable = requires(TypeBuilder& builder) { T::Describe(builder); };

class Component;

// The classes content files may name. Filled explicitly at start-up by each library's
// registration function, so what is registered can be read from one place.
class TypeRegistry {
public:
    template <class T>
        requires std::derived_from<T, Object> && std::default_initializable<T>
    const TypeInfo& Register() {
        if (const TypeInfo* known = Find(typeid(T))) return *known;
        TypeBuilder builder;
        if constexpr (Describable<T>) T::Describe(builder);
        auto info = std::make_unique<TypeInfo>(TypeInfo{
            TypeName<T>(), std::string(SimpleTypeName<T>()), std::type_index(typeid(T)),
            std::is_base_of_v<Component, T> ? TypeInfo::Kind::Component : TypeInfo::Kind::Asset,
            [] { return std::unique_ptr<Object>(std::make_unique<T>()); }, std::move(builder.fields_),
            std::move(builder.methods_)});
        return Add(std::move(info));
    }

    // By simple or full name.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    const TypeInfo* FindFor(const Object& object) const { return Find(typeid(object)); }
    std::vector<std::string> Names(TypeInfo::Kind kind) const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
};

}  // namespace Engine
