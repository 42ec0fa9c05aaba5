#pragma once

#include "engine/render/Material.h"

#include <string>

namespace Engine::RenderDetail {

// GLSL 3.30 sources. The mesh passes share one source, specialised per kind by #defines.
std::string MeshVertexSource();
// `receivesShadows` false leaves the shadow-map lookups out of the lit kinds: a software
// renderer runs every branch of a shader, so a runtime "no shadow here" saves nothing.
std::string MeshFragmentSource(ShaderKind kind, bool receivesShadows = true);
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

}  // namespace Engine::RenderDetail
