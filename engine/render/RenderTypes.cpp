#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/KeepColor.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Register<MaterialAsset>();
    types.Register<CameraComponent>();
    types.Register<DirectionalLight>();
    types.Register<RenderSettings>();
    types.Register<MeshRenderer>();
    types.Register<SpriteRenderer>();
    types.Register<ParticleSystem>();
    types.Register<TrailRenderer>();
    types.Register<BlobShadow>();
    types.Register<KeepColor>();
    types.Register<VirtualCamera>();
    types.Register<CameraBrain>();
}

}  // namespace Engine
