#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/Material.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

template <>
inline constexpr std::array<std::string_view, 6> kEnumNames<ShaderKind> = {"Lit", "Unlit", "Character",
                                                                         "Outline", "Sky", "Particles"};

// One named float of a material as content writes it: {"name": "_ColorScale", "value": 1}.
struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    static void Describe(StructFields<MaterialFloat>& fields);
};

// A material as content: content/resources/<Name>.json with "type": "MaterialAsset". Every
// renderer that names it shares one Material, so changing it changes all of them; a
// renderer that needs its own values asks for an instance copy instead.
class MaterialAsset : public Asset {
public:
    ShaderKind kind = ShaderKind::Lit;
    Color color;
    std::vector<MaterialFloat> floats;
    // Image file, relative to the content folder (RenderResources::SetContentRoot) or
    // absolute; empty for none. Loaded on first draw, since textures live on the GPU.
    std::string texture;

    static void Describe(TypeBuilder& type);

    // The shared material, built from the fields on first use. Fields edited later are
    // not read again: change the material itself.
    Material& Shared();

private:
    std::unique_ptr<Material> material_;
};

// The material the content values describe: floats override the kind's defaults.
Material MakeMaterial(ShaderKind kind, const Color& color, const std::vector<MaterialFloat>& floats);

}  // namespace Engine
