#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

class TypeBuilder;

// A set of layers as bits: bit i set means layer i.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xffffffffu}; }
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// The content file content/resources/Layers.json:
//   {"type": "LayerSettings",
//    "names": ["Default", "TransparentFX", "Ignore Raycast", "", ...],   up to 32, by index
//    "ignore": [["Paper", "Player"], ["Ragdoll", "Ragdoll"], ...]}       pairs that never collide
// Every pair of layers collides unless listed under "ignore". Unnamed layers are "".
class LayerSettings final : public Asset {
public:
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> ignore;

    static void Describe(TypeBuilder& type);
};

// The 32 layers of the game by name, with the symmetric collision matrix.
class LayerTable {
public:
    static constexpr int kCount = 32;

    // The built-in names (Default, TransparentFX, Ignore Raycast, Water, UI); all collide.
    LayerTable();
    // Problems (too many names, unknown or malformed pairs) are written to the error log
    // and skipped.
    static LayerTable FromSettings(const LayerSettings& settings);

    const std::string& Name(int layer) const;
    // -1 for an unknown or empty name.
    int Find(std::string_view name) const;
    void SetName(int layer, std::string name);

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with.
    std::uint32_t CollisionBits(int layer) const;

    // The mask of the named layers; unknown names are written to the error log and skipped.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

// Layer masks in content: a whole number (the bits) or an array of layer names, which
// are looked up in the running game's layers.
template <>
struct FieldCodec<LayerMask> {
    static void Load(const Json& json, LayerMask& out, LoadContext& context);
    static Json Save(const LayerMask& value);
    static void Copy(const LayerMask& from, LayerMask& to, const CopyContext&) { to = from; }
};

}  // namespace Engine
