#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// A small effect (dust, splashes, sparkles): particles leave a disc around the object, fly
// outwards in a straight line and fade. Simulated in game time in Update with engine::Random,
// so a run with the same seed shows the same particles. Particles live in the object's space
// and move with it.
class ParticleSystem : public Renderer {
  RB_COMPONENT(ParticleSystem)

 public:
  bool playOnAwake = true;  // plays whenever the renderer is enabled
  bool loop = true;
  float duration = 1;       // seconds of emission per cycle; a burst opens every cycle
  float emissionRate = 10;  // particles per second
  std::int32_t burstCount = 0;
  float startLifetime = 1;  // seconds
  float startSpeed = 1;     // world units per second
  float startSize = 0.1f;   // world units
  Color startColor;
  float shapeRadius = 0;  // world units
  std::string sprite;     // drawn as squares when empty
  bool fadeOut = true;    // alpha falls to zero over a particle's life
  std::int32_t maxParticles = 500;
  // sortingLayerName and sortingOrder come from Renderer.

  struct Particle {
    Vec2 position;  // object space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  void Fields(FieldVisitor& v) override;
  void Update() override;
  void Draw(const RenderContext& context, DrawCommandSink& sink) const override;

  // Starts a cycle (with its burst) unless already emitting; live particles are kept.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  void Clear() { particles_.clear(); }
  // From Play() until Stop(), or, without a loop, until the last cycle's particles have died.
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void RendererEnabled() override;
  void RendererDisabled() override;
  void Emit(int count);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emissionDebt_ = 0;
};

}  // namespace engine
