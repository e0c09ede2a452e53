/*
 * Emits, moves, expires and draws particles. Play, the emission rate and each new cycle all go
 * through Emit, which stops at maxParticles. emitting_ means that new particles are still being
 * made, while playing_ can outlast it until the last particle has died; Stop clears both at once.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

void ParticleSystem::Fields(FieldVisitor& v) {
  RB_FIELD(v, playOnAwake);
  RB_FIELD(v, loop);
  RB_FIELD(v, duration);
  RB_FIELD(v, emissionRate);
  RB_FIELD(v, burstCount);
  RB_FIELD(v, startLifetime);
  RB_FIELD(v, startSpeed);
  RB_FIELD(v, startSize);
  RB_FIELD(v, startColor);
  RB_FIELD(v, shapeRadius);
  RB_FIELD(v, sprite);
  RB_FIELD(v, fadeOut);
  RB_FIELD(v, maxParticles);
  SortingFields(v);
}

void ParticleSystem::RendererEnabled() {
  if (playOnAwake) Play();
}

void ParticleSystem::RendererDisabled() {
  // Stop clears emitting_; if it stayed set, Play would return at once on the next enable and no
  // new cycle or burst would start.
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  if (emitting_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emissionDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<std::int32_t>(particles_.size()) < maxParticles; ++i) {
    const float angle = Random::Range(0.f, 2 * std::numbers::pi_v<float>);
    const float distance = shapeRadius * std::sqrt(Random::value());  // even over the disc
    const Vec2 direction{std::cos(angle), std::sin(angle)};
    // The lower bound on lifetime keeps the division in Draw away from zero.
    particles_.push_back({direction * distance, direction * startSpeed, 0, std::max(1e-3f, startLifetime)});
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, which frees room under maxParticles and
  // means that Draw sees age below lifetime.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    cycleTime_ += dt;
    emissionDebt_ += std::max(0.f, emissionRate) * dt;
    // Whole particles are emitted and the fraction is carried over: at 10 per second and a step of
    // 0.25 s the debt is 2.5, so 2 leave and 0.5 stays. Particles refused by the maxParticles cap
    // are not owed later.
    const int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
    if (duration > 0 && cycleTime_ >= duration) {
      if (loop) {
        // The overshoot carries into the next cycle. A long step still gives one burst: with
        // duration 1, a cycleTime_ of 2.5 becomes 0.5.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    } else if (duration <= 0 && !loop) {
      emitting_ = false;  // a burst and nothing more
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(const RenderContext& context, DrawCommandSink& sink) const {
  const float side = context.ToPixels(startSize);
  for (const Particle& p : particles_) {
    const Vec2 centre = context.ToScreen(p.position);
    // A square's corner is about 0.71 sides from its centre, so a radius of one side covers it at
    // any rotation.
    if (!context.Visible(centre, side)) continue;
    DrawCommand& c = sink.Add();
    c.kind = sprite.empty() ? DrawCommand::Kind::Rect : DrawCommand::Kind::Sprite;
    c.sprite = sprite;
    c.x = centre.x;
    c.y = centre.y;
    c.w = c.h = side;
    c.rotation = -context.pose.rotation;
    c.color = startColor;
    if (fadeOut) c.color.a *= 1 - p.age / p.lifetime;
  }
}

}  // namespace engine
