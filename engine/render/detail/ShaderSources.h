#pragma once

#include "engine/render/Material.h"

#include <string>

namespace Engine::detail {

// GLSL 3.30 sources. The mesh passes share one source, specialised per kind by #defines.
std::string MeshVertexSource();
std::string MeshFragmentSource(ShaderKind kind);
std::string ShadowVertexSource();
std::string ShadowFragmentSource();
std::string SpriteVertexSource();
std::string SpriteFragmentSource();
std::string LineVertexSource();
std::string LineFragmentSource();
std::string FullscreenVertexSource();
std::string SkyFragmentSource();
std::string GradeFragmentSource();
std::string UiVertexSource();
std::string UiFragmentSource();

}  // namespace Engine::detail
