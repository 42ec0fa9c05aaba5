/*
 * Draws the physics layer's current debug lines through the renderer on each render call. Without
 * either service, nothing is drawn and nothing fails.
 */
#include "app/PhysicsLinesToRender.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/RenderService.h"

namespace PaperRoute {

void PhysicsLinesToRender::OnRender() {
    auto* physics = runtime_.FindService<Engine::PhysicsService>();
    auto* render = runtime_.FindService<Engine::RenderService>();
    if (!physics || !render) return;
    for (const auto& line : physics->Debug().Lines()) render->DrawLine(line.from, line.to, line.color);
}

}  // namespace PaperRoute
