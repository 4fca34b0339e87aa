/*
 * Drives a particle emitter through its cycles and checks how many particles live, whether it is
 * playing, and where and in what colour they are. MakeEmitter gives a burst-only emitter, and the
 * tests then override the fields they are about. Time passes either through Step, which advances
 * the whole world and lets play-on-begin take effect, or through Play followed by Simulate, which
 * moves the one system directly. The seed test relies on the shared random generator and reseeds
 * it before each run.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace engine {
namespace {

class ParticleTest : public test::RenderWorldTest {
 protected:
  ParticleSystem& MakeEmitter() {
    Object& object = world.CreateObject("Splash");
    object.transform().SetPosition({0.0f, 1.0f, 0.0f});
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    particles.burstCount = 12;
    particles.emissionRate = 0.0f;
    particles.lifetime = 0.5f;
    particles.duration = 1.0f;
    return particles;
  }
};

TEST_F(ParticleTest, PlayOnBeginBurstsAndStopLetsTheParticlesLiveOut) {
  ParticleSystem& particles = MakeEmitter();
  EXPECT_FALSE(particles.isPlaying());
  Step(0.1f);
  EXPECT_TRUE(particles.isPlaying());
  EXPECT_EQ(particles.aliveCount(), 12);
  particles.Stop();
  EXPECT_FALSE(particles.isPlaying());
  // At most 0.3 s have passed since the burst, less than the 0.5 s lifetime.
  Step(0.1f, 2);
  EXPECT_EQ(particles.aliveCount(), 12) << "stopping does not kill what is out";
  Step(0.1f, 3);
  EXPECT_EQ(particles.aliveCount(), 0) << "all are past their 0.5 s lifetime";
  // Two more seconds span the 1 s duration twice, so a system still cycling would have burst
  // again.
  Step(1.0f, 2);
  EXPECT_EQ(particles.aliveCount(), 0) << "a stopped system starts no new cycle";
}

TEST_F(ParticleTest, WithoutPlayOnBeginNothingHappensUntilPlay) {
  ParticleSystem& particles = MakeEmitter();
  particles.playOnBegin = false;
  Step(0.1f, 3);
  EXPECT_EQ(particles.aliveCount(), 0);
  particles.Play();
  EXPECT_TRUE(particles.isPlaying());
  EXPECT_EQ(particles.aliveCount(), 12);
}

TEST_F(ParticleTest, ACycleEndsAfterItsDurationUnlessItLoops) {
  ParticleSystem& once = MakeEmitter();
  once.loop = false;
  once.emissionRate = 20.0f;
  ParticleSystem& looping = MakeEmitter();
  looping.loop = true;
  // The first burst died at 0.5 s and the rate is zero, so particles alive at 1.1 s must come from
  // the burst at 1.0 s.
  Step(0.1f, 11);  // 1.1 s
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_GT(looping.aliveCount(), 0) << "the second cycle burst again";
}

TEST_F(ParticleTest, EmissionRateIsPerSecondAndThePoolCapsTheCount) {
  ParticleSystem& particles = MakeEmitter();
  particles.burstCount = 0;
  particles.emissionRate = 30.0f;
  particles.lifetime = 10.0f;
  particles.duration = 10.0f;
  Step(0.1f, 10);
  EXPECT_NEAR(particles.aliveCount(), 30, 1);
  // Another second at 30 per second would reach about 60, so the count has to stop at the lowered
  // limit.
  particles.maxParticles = 40;
  Step(0.1f, 10);
  EXPECT_EQ(particles.aliveCount(), 40);
}

TEST_F(ParticleTest, GravityPullsParticlesDownAndColourFadesToTheEnd) {
  ParticleSystem& particles = MakeEmitter();
  particles.gravityModifier = 1.0f;
  particles.speed = 0.0f;
  particles.lifetime = 2.0f;
  particles.colorStart = Color(1, 0, 0, 1);
  particles.colorEnd = Color(0, 0, 1, 0);
  particles.playOnBegin = false;
  particles.Play();
  particles.Simulate(1.0f);
  const auto& first = particles.particles()[0];
  // One 1 s step moves the particle by the full 9.81, not the exact 4.905, because velocity gains
  // gravity before it is applied to the position.
  EXPECT_NEAR(first.position.y, 1.0f - 9.81f, 1e-3f);
  const Color halfway = particles.ColorOf(first);
  EXPECT_NEAR(halfway.r, 0.5f, 1e-5f);
  EXPECT_NEAR(halfway.a, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  auto run = [this](std::uint64_t seed) {
    // Seeded before Play, since the burst draws its directions from this generator.
    Random::Shared().Seed(seed);
    ParticleSystem& particles = MakeEmitter();
    particles.playOnBegin = false;
    particles.spread = 60.0f;
    particles.Play();
    particles.Simulate(0.2f);
    std::vector<Vec3> positions;
    for (int i = 0; i < particles.aliveCount(); ++i) positions.push_back(particles.particles()[i].position);
    world.Destroy(particles.object());
    return positions;
  };
  const auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Every direction stays within the 60 degree cap around up.
  for (const Vec3& p : a) EXPECT_GE(glm::dot(Normalized(p - Vec3(0, 1, 0)), kUp), std::cos(60.0f * kDegToRad) - 1e-4f);
}

}  // namespace
}  // namespace engine
