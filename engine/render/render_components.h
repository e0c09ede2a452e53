#pragma once

namespace engine {

// Registers Camera, SpriteRenderer, MeshRenderer, ParticleSystem and Animator by their type names.
void RegisterRenderComponents();

}  // namespace engine
