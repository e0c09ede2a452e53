#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/time.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using testing_render::kFrame;
using testing_render::RenderTest;

class ParticleTest : public RenderTest {
 protected:
  // `author` sets fields before the object wakes, as a scene file does.
  ParticleSystem* AddEffect(bool playOnAwake, const std::function<void(ParticleSystem&)>& author = {}) {
    CreationBatch batch;
    GameObject* o = CreateGameObject("dust");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->emissionRate = 30;
    ps->burstCount = 4;
    ps->startLifetime = 0.5f;
    ps->duration = 1;
    ps->shapeRadius = 0.5f;
    if (author) author(*ps);
    return ps;
  }
};

TEST_F(ParticleTest, PlayStopAndIsPlaying) {
  ParticleSystem* ps = AddEffect(false);
  Run(2);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->particles().empty());

  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), 4u);  // the burst comes at once
  Run(6);                                 // 0.1 s at 30 per second
  EXPECT_EQ(ps->particles().size(), 7u);
  ps->Play();  // already playing: no second burst
  EXPECT_EQ(ps->particles().size(), 7u);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Run(6);
  EXPECT_EQ(ps->particles().size(), 7u);  // no new ones, the old ones live out their time
  Run(30);
  EXPECT_TRUE(ps->particles().empty());

  Time::timeScale = 0;  // game time stands still, and so do the particles
  ps->Play();
  Run(60);
  EXPECT_EQ(ps->particles().size(), 4u);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, AOneShotEffectEndsWhenItsLastParticleDies) {
  ParticleSystem* ps = AddEffect(true, [](ParticleSystem& p) {
    p.loop = false;
    p.emissionRate = 0;
    p.startLifetime = 2;
  });
  EXPECT_TRUE(ps->isPlaying());  // played when it woke
  Run(70);                       // past the one cycle, but its particles still live
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), 4u);
  Run(60);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->particles().empty());
}

TEST_F(ParticleTest, LoopingBurstsEveryCycleAndHidingClears) {
  ParticleSystem* ps = AddEffect(true, [](ParticleSystem& p) {
    p.emissionRate = 0;
    p.startLifetime = 5;
  });
  Run(61);  // one cycle of 1 s
  EXPECT_EQ(ps->particles().size(), 8u);
  ps->gameObject()->SetActive(false);
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);  // plays again on waking
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), 4u);
}

// The particle commands of 40 frames from a fresh runtime with the given seed.
std::vector<DrawCommand> RunEffect(std::uint64_t seed) {
  Runtime runtime(seed);
  GameObject* eye = CreateGameObject("camera");
  auto* camera = eye->AddComponent<Camera>();
  GameObject* o = CreateGameObject("splash");
  o->transform().localPosition = {1, -1, 0};
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burstCount = 5;
  ps->emissionRate = 20;
  ps->startSpeed = 2;
  ps->startColor = {0.35f, 0.8f, 0.95f, 1};
  std::vector<DrawCommand> all;
  for (int i = 0; i < 40; ++i) {
    runtime.Tick(kFrame);
    for (const auto& c : BuildDisplayList(camera, 1280, 720).commands) all.push_back(c);
  }
  return all;
}

TEST(ParticleDeterminismTest, SameSeedSameParticles) {
  auto key = [](const std::vector<DrawCommand>& commands) {
    std::vector<float> v;
    for (const auto& c : commands) v.insert(v.end(), {c.x, c.y, c.w, c.color.a});
    return v;
  };
  const auto first = key(RunEffect(3));
  EXPECT_GT(first.size(), 40u * 4);
  EXPECT_EQ(first, key(RunEffect(3)));
  EXPECT_NE(first, key(RunEffect(4)));
}

}  // namespace
}  // namespace engine
