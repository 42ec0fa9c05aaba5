/*
 * Keeps the names of 32 layers and a bit matrix of which pairs collide, and reads layer masks from
 * content. FromSettings builds a table from the settings asset, resolving each ignored pair by
 * name through Find. The mask codec uses the same lookup on the running game's table, so a name in
 * content means whatever that table says when it is loaded.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsService.h"

namespace Engine {

void LayerSettings::Describe(TypeBuilder& type) {
    type.Field("names", &LayerSettings::names).Field("ignore", &LayerSettings::ignore);
}

LayerTable::LayerTable() {
    // All bits set in each row: every pair collides until SetCollide clears it.
    matrix_.fill(0xffffffffu);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

LayerTable LayerTable::FromSettings(const LayerSettings& settings) {
    LayerTable table;
    // The built-in names are dropped, so a layer that the settings leave out is unnamed. The names
    // must be in place before the pairs below are looked up.
    table.names_.fill({});
    if (settings.names.size() > kCount)
        Log::Error("Layers: " + std::to_string(settings.names.size()) + " names given, only the first 32 are used.");
    for (std::size_t i = 0; i < settings.names.size() && i < kCount; ++i) table.names_[i] = settings.names[i];
    for (const auto& pair : settings.ignore) {
        if (pair.size() != 2) {
            Log::Error("Layers: an ignored pair must name exactly two layers.");
            continue;
        }
        const int a = table.Find(pair[0]), b = table.Find(pair[1]);
        if (a < 0 || b < 0) {
            Log::Error("Layers: unknown layer '" + (a < 0 ? pair[0] : pair[1]) + "' in an ignored pair.");
            continue;
        }
        // A pair may name one layer twice: then a equals b, and the layer stops colliding with
        // itself.
        table.SetCollide(a, b, false);
    }
    return table;
}

const std::string& LayerTable::Name(int layer) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

int LayerTable::Find(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would match the first of them.
    if (name.empty()) return -1;
    // If a name occurs twice, the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

bool LayerTable::Collide(int a, int b) const {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (matrix_[a] >> b) & 1u;
}

void LayerTable::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        // Both rows change, which keeps the matrix symmetric: for layers 3 and 5, bit 5 of row 3
        // and bit 3 of row 5 are cleared.
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

std::uint32_t LayerTable::CollisionBits(int layer) const {
    return layer >= 0 && layer < kCount ? matrix_[layer] : 0u;
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = Find(name);
        if (layer < 0)
            Log::Error("Layer '" + std::string(name) + "' is not defined.");
        else
            mask.bits |= 1u << layer;
    }
    return mask;
}

void FieldCodec<LayerMask>::Load(const Json& json, LayerMask& out, LoadContext& context) {
    if (json.is_number_integer()) {
        // The bits as an unsigned or a signed 32-bit number (-1: every layer); anything
        // wider would lose its high bits.
        const bool fits = json.is_number_unsigned() ? json.get<std::uint64_t>() <= 0xFFFFFFFFull
                                                    : json.get<std::int64_t>() >= -2147483648ll;
        if (!fits) context.Fail("a mask of 32 bits (from -2147483648 to 4294967295) or an array of layer names");
        // The cast keeps the low 32 bits, so -1 and 4294967295 both give all layers.
        out.bits = static_cast<std::uint32_t>(json.get<std::int64_t>());
        return;
    }
    if (!json.is_array()) context.Fail("a whole number or an array of layer names");
    // These names serve when no runtime or no physics service is there to ask.
    static const LayerTable builtIn;
    const LayerTable* table = &builtIn;
    if (Runtime* runtime = Runtime::TryCurrent())
        if (PhysicsService* physics = runtime->FindService<PhysicsService>()) table = &physics->Layers();
    LayerMask mask;
    for (std::size_t i = 0; i < json.size(); ++i) {
        LoadContext::Step step(context, i);
        if (!json[i].is_string()) context.Fail("a layer name");
        const int layer = table->Find(json[i].get<std::string>());
        if (layer < 0) context.Fail("the name of a defined layer");
        mask.bits |= 1u << layer;
    }
    out = mask;
}

// Saved as a number, so loading it again does not depend on the layer names.
Json FieldCodec<LayerMask>::Save(const LayerMask& value) { return value.bits; }

}  // namespace Engine
