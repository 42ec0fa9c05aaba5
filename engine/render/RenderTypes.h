#pragma once

namespace Engine {

class TypeRegistry;

// The render module's components and assets, for content files to name.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace Engine
