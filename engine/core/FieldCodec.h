#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Serialization.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// FieldCodec<T> itself is declared in FieldCodecFwd.h; described structs (with a static
// Describe(StructFields<S>&)) and enums (with EnumNames) are covered below.

namespace detail {
[[noreturn]] void FailType(LoadContext& context, const char* expected);
// A number a float can hold (content never needs more, and a larger one would become
// infinity on the way in).
[[nodiscard]] double ReadNumber(const Json& json, LoadContext& context);
// A whole number from `low` to `high` ("a whole number from LOW to HIGH" otherwise): one
// beyond the type it is read into would wrap around.
[[nodiscard]] std::int64_t ReadWhole(const Json& json, LoadContext& context, std::int64_t low, std::int64_t high);
// A whole number an int can hold.
[[nodiscard]] int ReadInt(const Json& json, LoadContext& context);
// The largest value of `T` that ReadWhole can ask for (content never needs more).
template <class T>
constexpr std::int64_t ClampedHigh() {
    return std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t) ? std::numeric_limits<std::int64_t>::max()
                                                                     : static_cast<std::int64_t>(std::numeric_limits<T>::max());
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Load(const Json& json, bool& out, LoadContext& context) {
        if (!json.is_boolean()) detail::FailType(context, "true or false");
        out = json.get<bool>();
    }
    static Json Save(const bool& value) { return value; }
    static void Copy(const bool& from, bool& to, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<int> {
    static void Load(const Json& json, int& out, LoadContext& context) { out = detail::ReadInt(json, context); }
    static Json Save(const int& value) { return value; }
    static void Copy(const int& from, int& to, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<float> {
    static void Load(const Json& json, float& out, LoadContext& context) {
        out = static_cast<float>(detail::ReadNumber(json, context));
    }
    static Json Save(const float& value) { return value; }
    static void Copy(const float& from, float& to, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const Json& json, std::string& out, LoadContext& context) {
        if (!json.is_string()) detail::FailType(context, "a string");
        out = json.get<std::string>();
    }
    static Json Save(const std::string& value) { return value; }
    static void Copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
};

template <int N>
struct VectorCodec {
    template <class V>
    static void Load(const Json& json, V& out, LoadContext& context) {
        if (!json.is_array() || json.size() != N) {
            static const std::string expected = "an array of " + std::to_string(N) + " numbers";
            context.Fail(expected);
        }
        for (int i = 0; i < N; ++i) {
            LoadContext::Step step(context, static_cast<std::size_t>(i));
            out[i] = static_cast<float>(detail::ReadNumber(json[i], context));
        }
    }
    template <class V>
    static Json Save(const V& value) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(value[i]);
        return out;
    }
};

template <>
struct FieldCodec<glm::vec2> : VectorCodec<2> {
    static void Copy(const glm::vec2& from, glm::vec2& to, const CopyContext&) { to = from; }
};
template <>
struct FieldCodec<glm::vec3> : VectorCodec<3> {
    static void Copy(const glm::vec3& from, glm::vec3& to, const CopyContext&) { to = from; }
};
template <>
struct FieldCodec<glm::vec4> : VectorCodec<4> {
    static void Copy(const glm::vec4& from, glm::vec4& to, const CopyContext&) { to = from; }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static void Load(const Json& json, glm::quat& out, LoadContext& context) {
        glm::vec3 euler;
        VectorCodec<3>::Load(json, euler, context);
        out = Transform::EulerToQuat(euler);
    }
    static Json Save(const glm::quat& value) { return VectorCodec<3>::Save(Transform::QuatToEuler(value)); }
    static void Copy(const glm::quat& from, glm::quat& to, const CopyContext&) { to = from; }
};

// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Load(const Json& json, Color& out, LoadContext& context);
    static Json Save(const Color& value);
    static void Copy(const Color& from, Color& to, const CopyContext&) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(const Json& json, E& out, LoadContext& context) {
        const auto& names = kEnumNames<E>;
        if constexpr (kEnumNames<E>.empty()) {
            // Without names any value the enum's type holds is one; a number beyond it
            // would wrap around into another value.
            static_assert(requires { E{std::underlying_type_t<E>{}}; },
                          "an enum read from content by number needs a fixed underlying type, or kEnumNames");
            using Underlying = std::underlying_type_t<E>;
            out = static_cast<E>(detail::ReadWhole(json, context, std::numeric_limits<Underlying>::min(),
                                                   detail::ClampedHigh<Underlying>()));
            return;
        }
        if (json.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == json.get<std::string>()) {
                    out = static_cast<E>(i);
                    return;
                }
        } else if (json.is_number_integer()) {
            // Only the named values: any other number would be a state no code handles.
            if (json.is_number_unsigned() || json.get<std::int64_t>() >= 0) {
                const auto index = json.get<std::uint64_t>();
                if (index < names.size()) {
                    out = static_cast<E>(index);
                    return;
                }
            }
        }
        std::string expected = "one of";
        for (std::size_t i = 0; i < names.size(); ++i) expected += (i ? ", \"" : " \"") + std::string(names[i]) + "\"";
        context.Fail(expected);
    }
    static Json Save(const E& value) {
        const auto& names = kEnumNames<E>;
        const auto index = static_cast<std::size_t>(value);
        if (index < names.size()) return std::string(names[index]);
        return static_cast<int>(value);
    }
    static void Copy(const E& from, E& to, const CopyContext&) { to = from; }
};

// A reference by id: "objectId" names a scene object (or, for a component type, the
// first such component on it), "objectId/ComponentType" names a component on it. The
// ids are those of the same file; null is an empty reference.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(const Json& json, Ref<T>& out, LoadContext& context);
    static Json Save(const Ref<T>& value) {
        Object* object = value.Get();
        if (!object) return nullptr;
        std::string id = "#";
        id += std::to_string(object->Id().index);
        return id;
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& context) {
        Object* source = from.Get();
        to = source ? Ref<T>(dynamic_cast<T*>(context.Map(source))) : Ref<T>();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(const Json& json, std::vector<T>& out, LoadContext& context) {
        if (!json.is_array()) context.Fail("an array");
        out.clear();
        out.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            LoadContext::Step step(context, i);
            FieldCodec<T>::Load(json[i], out[i], context);
        }
    }
    static Json Save(const std::vector<T>& value) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(FieldCodec<T>::Save(item));
        return out;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& context) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], context);
    }
};

// What a description says of a field beyond its type, for the loader, `check` and the
// field list of the guide alike: the numbers it may hold (every number in its value, so a
// [min, max] pair or a list is held to it too) and whether content must name it.
struct FieldRules {
    std::optional<double> min, max;
    // Otherwise optional: the constructor's value is its default. A required field left
    // out is listed by `check`; the game plays on with the constructor's value.
    bool required = false;
};

// One field as the field list shows it; `fields` for a described struct (or a list of
// them), whose defaults are the struct's own.
struct FieldSummary {
    std::string name;
    FieldRules rules;
    Json defaultValue;
    std::vector<FieldSummary> fields;
};

// The fields of a described type, as type-erased accessors on the object that owns them.
template <class Host>
struct FieldInfo {
    std::string name;
    std::function<void(Host&, const Json&, LoadContext&)> load;
    std::function<Json(const Host&)> save;
    std::function<void(const Host&, Host&, const CopyContext&)> copy;
    FieldRules rules = {};
    // The fields of a described struct held by this field; empty for other types.
    std::function<std::vector<FieldSummary>()> inner = {};
};

namespace detail {
// Whether every number in `json` keeps to the rules; fails on the first that does not, at
// its own path.
void CheckNumbers(const Json& json, const FieldRules& rules, LoadContext& context);
// "a number from 0 to 1", "a number of at least 0".
std::string RangeText(const FieldRules& rules);
}  // namespace detail

// Collects the fields of one described type. `Host` is the type every accessor receives:
// Object for components and assets, the struct itself for plain value types.
template <class Host>
class FieldList {
public:
    // Member of Host or of one of its bases (or, for Host = Object, of the described
    // class: the registry only hands it objects of that class).
    template <class C, class F>
    FieldList& Field(std::string name, F C::*member) {
        fields_.push_back(FieldInfo<Host>{
            std::move(name),
            [member](Host& host, const Json& json, LoadContext& context) {
                FieldCodec<F>::Load(json, static_cast<C&>(host).*member, context);
            },
            [member](const Host& host) { return FieldCodec<F>::Save(static_cast<const C&>(host).*member); },
            [member](const Host& from, Host& to, const CopyContext& context) {
                FieldCodec<F>::Copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, context);
            },
            {},
            InnerOf<F>()});
        return *this;
    }

    // Rules of the field declared last: .Field("speed", &S::speed).AtLeast(0).Required()
    FieldList& Range(double min, double max) {
        fields_.back().rules.min = min;
        fields_.back().rules.max = max;
        return *this;
    }
    FieldList& AtLeast(double min) {
        fields_.back().rules.min = min;
        return *this;
    }
    FieldList& Required() {
        fields_.back().rules.required = true;
        return *this;
    }

    // The fields with their defaults as `defaults` holds them.
    std::vector<FieldSummary> Summaries(const Host& defaults) const {
        std::vector<FieldSummary> out;
        for (const auto& f : fields_) out.push_back({f.name, f.rules, f.save(defaults), f.inner ? f.inner() : std::vector<FieldSummary>{}});
        return out;
    }

    const std::vector<FieldInfo<Host>>& Fields() const { return fields_; }
    const FieldInfo<Host>* Find(std::string_view name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

    // Loads every field present in `json` (an object); unknown keys are errors, missing
    // keys keep the constructor's value.
    void LoadAll(Host& host, const Json& json, LoadContext& context) const;
    Json SaveAll(const Host& host) const {
        Json out = Json::object();
        for (const auto& f : fields_) out[f.name] = f.save(host);
        return out;
    }
    void CopyAll(const Host& from, Host& to, const CopyContext& context) const {
        for (const auto& f : fields_) f.copy(from, to, context);
    }

private:
    template <class F>
    static std::function<std::vector<FieldSummary>()> InnerOf();

    std::vector<FieldInfo<Host>> fields_;
};

template <class S>
concept DescribedStruct = requires(StructFields<S>& fields) { S::Describe(fields); } && !std::is_base_of_v<Object, S>;

template <class S>
const StructFields<S>& StructDescription() {
    static const StructFields<S> fields = [] {
        StructFields<S> f;
        S::Describe(f);
        return f;
    }();
    return fields;
}

template <DescribedStruct S>
struct FieldCodec<S> {
    static void Load(const Json& json, S& out, LoadContext& context) { StructDescription<S>().LoadAll(out, json, context); }
    static Json Save(const S& value) { return StructDescription<S>().SaveAll(value); }
    static void Copy(const S& from, S& to, const CopyContext& context) { StructDescription<S>().CopyAll(from, to, context); }
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Item = T;
};

template <class Host>
template <class F>
std::function<std::vector<FieldSummary>()> FieldList<Host>::InnerOf() {
    if constexpr (DescribedStruct<F>) {
        return [] { return StructDescription<F>().Summaries(F{}); };
    } else if constexpr (IsVector<F>::value) {
        if constexpr (DescribedStruct<typename IsVector<F>::Item>) return FieldList<Host>::InnerOf<typename IsVector<F>::Item>();
        return {};
    } else {
        return {};
    }
}

template <class Host>
void FieldList<Host>::LoadAll(Host& host, const Json& json, LoadContext& context) const {
    if (!json.is_object()) context.Fail("an object of fields");
    for (auto it = json.begin(); it != json.end(); ++it) {
        LoadContext::Step step(context, it.key());
        // A field that cannot be read is the file's problem; `check` goes on to the next
        // field to list them all (LoadContext::Attempt), the game stops at the first.
        context.Attempt([&] {
            const FieldInfo<Host>* field = Find(it.key());
            if (!field) {
                std::string known;
                for (const auto& f : fields_) known += (known.empty() ? "" : ", ") + f.name;
                context.Fail(known.empty() ? std::string("no fields here") : "one of the fields " + known);
            }
            if (field->rules.min || field->rules.max) detail::CheckNumbers(it.value(), field->rules, context);
            field->load(host, it.value(), context);
        });
    }
    // A required field left out is a problem `check` lists; the game itself plays on with
    // the built-in value, as it always did.
    if (!context.Collecting()) return;
    for (const auto& f : fields_)
        if (f.rules.required && !json.contains(f.name))
            context.Report("expected the field \"" + f.name + "\" (required; the built-in " + f.save(host).dump() +
                           " is used)");
}

template <class T>
void FieldCodec<Ref<T>>::Load(const Json& json, Ref<T>& out, LoadContext& context) {
    out.Reset();
    if (json.is_null()) return;
    if (json.is_object() && json.size() == 1 && (json.contains("template") || json.contains("asset"))) {
        // A template (its root object, or a component on the root) or a named asset.
        const bool isTemplate = json.contains("template");
        const Json& name = isTemplate ? json["template"] : json["asset"];
        LoadContext::Step step(context, isTemplate ? "template" : "asset");
        if (!name.is_string()) context.Fail(isTemplate ? "a template name" : "an asset name");
        Object* found = context.FindAsset(isTemplate ? typeid(SceneObject) : typeid(T), name.get<std::string>());
        // A list of templates (street parts, say) is still usable without the one that is
        // missing, so that costs the reference only; a missing asset is a broken file.
        if (!found && isTemplate) {
            context.Report("expected an existing template (no template named '" + name.get<std::string>() +
                           "'; the reference is left empty)");
            return;
        }
        if (!found) context.Fail("an existing asset of type " + TypeName<T>());
        if (auto* typed = dynamic_cast<T*>(found)) {
            out = Ref<T>(typed);
            return;
        }
        if (auto* root = dynamic_cast<SceneObject*>(found)) {
            if constexpr (std::is_base_of_v<Component, T>) {
                if (T* component = root->GetComponent<T>()) {
                    out = Ref<T>(component);
                    return;
                }
            } else if constexpr (std::is_same_v<T, Transform>) {
                out = Ref<T>(&root->GetTransform());
                return;
            }
        }
        context.Fail("a template whose root carries " + TypeName<T>());
    }
    if (!json.is_string()) context.Fail("an id string, {\"template\": name}, {\"asset\": name} or null");
    const std::string expected = "the id of an object carrying " + std::string(TypeName<T>());
    context.DeferReference(json.get<std::string>(), [&out](Object& target) {
        if (auto* typed = dynamic_cast<T*>(&target)) {
            out = Ref<T>(typed);
            return true;
        }
        return false;
    }, expected);
}

}  // namespace Engine
