/*
 * Simulates a pool of particles whose live entries sit packed at the front, with alive_ marking
 * where they end. Play starts a cycle and fires its burst, then Simulate, called each frame, ages
 * and moves the live particles and emits the ones due. Emit appends behind the last live entry and
 * Kill fills a gap from the end, so the order of particles carries no meaning. Being enabled or
 * disabled only adds the system to the world's RenderScene or takes it off, if there is one.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderScene.hpp"

namespace engine {

namespace {
constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
  type.Name("ParticleSystem");
  type.Field("playOnBegin", &ParticleSystem::playOnBegin);
  type.Field("loop", &ParticleSystem::loop);
  type.Field("duration", &ParticleSystem::duration);
  type.Field("emissionRate", &ParticleSystem::emissionRate, InRange(0, kMostParticlesPerSecond));
  type.Field("burstCount", &ParticleSystem::burstCount, InRange(0, kMostParticles));
  type.Field("lifetime", &ParticleSystem::lifetime);
  type.Field("speed", &ParticleSystem::speed);
  type.Field("spread", &ParticleSystem::spread);
  type.Field("size", &ParticleSystem::size);
  type.Field("colorStart", &ParticleSystem::colorStart);
  type.Field("colorEnd", &ParticleSystem::colorEnd);
  type.Field("gravityModifier", &ParticleSystem::gravityModifier);
  type.Field("maxParticles", &ParticleSystem::maxParticles, InRange(0, kMostParticles));
  type.Operation("Play", &ParticleSystem::Play);
  type.Operation("Stop", &ParticleSystem::Stop);
}

// A copy starts with an empty pool and does not play until told (or until its own onBegin).
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      playOnBegin(other.playOnBegin),
      loop(other.loop),
      duration(other.duration),
      emissionRate(other.emissionRate),
      burstCount(other.burstCount),
      lifetime(other.lifetime),
      speed(other.speed),
      spread(other.spread),
      size(other.size),
      colorStart(other.colorStart),
      colorEnd(other.colorEnd),
      gravityModifier(other.gravityModifier),
      maxParticles(other.maxParticles) {}

void ParticleSystem::onEnabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Add(*this);
}

void ParticleSystem::onBegin() {
  if (playOnBegin) Play();
}

void ParticleSystem::onFrame() { Simulate(world().time().deltaTime); }

void ParticleSystem::onDisabled() {
  if (auto* scene = world().Find<RenderScene>()) scene->Remove(*this);
}

// Restarts the cycle even when one is already running: time and the fractional carry go back to
// zero, while particles already out stay and still count against the capacity.
void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Emit(int count) {
  // maxParticles is a plain public field that code can set at any time, so a negative value counts
  // as zero and the pool is resized here, at the next emission. Shrinking drops the live particles
  // beyond the new capacity.
  const int capacity = std::max(maxParticles, 0);
  if (static_cast<int>(pool_.size()) != capacity) {
    pool_.resize(capacity);
    alive_ = std::min(alive_, capacity);
  }
  const Vec3 origin = transform().position();
  // Particles that find the pool full are dropped, not postponed.
  for (int i = 0; i < count && alive_ < capacity; ++i) {
    Particle& particle = pool_[alive_++];
    particle.position = origin;
    particle.velocity = RandomDirection() * speed;
    particle.age = 0.0f;
  }
}

void ParticleSystem::Simulate(float deltaSeconds) {
  if (deltaSeconds <= 0.0f) return;
  // The time step is already multiplied in here, so the loop adds this to the velocity as it is.
  // Velocity changes before position, so a particle moves with its updated speed.
  const Vec3 gravity = kGravity * gravityModifier * deltaSeconds;
  for (int i = 0; i < alive_;) {
    Particle& particle = pool_[i];
    particle.age += deltaSeconds;
    if (particle.age >= lifetime) {
      // Kill moves the last live particle into slot i. It has not been aged in this step yet, so i
      // must not advance.
      Kill(i);
      continue;
    }
    particle.velocity += gravity;
    particle.position += particle.velocity * deltaSeconds;
    ++i;
  }
  // Tested only after the loop, so that particles already out keep moving and expiring once
  // emission has stopped.
  if (!playing_) return;
  // The fraction of a particle is carried over to later frames. At 10 per second and steps of
  // 0.016 s the carry grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
  emitCarry_ += emissionRate * deltaSeconds;
  const int due = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(due);
  Emit(due);
  cycleTime_ += deltaSeconds;
  if (cycleTime_ < duration) return;
  // A duration of zero or less ends after one step even when looping, which also keeps a zero
  // divisor out of the fmod below.
  if (!loop || duration <= 0.0f) {
    playing_ = false;
    return;
  }
  // Keeps the overshoot so cycles do not drift: 1.016 s into a 1 s cycle continues at 0.016. A
  // step spanning several cycles still fires one burst.
  cycleTime_ = std::fmod(cycleTime_, duration);
  Emit(burstCount);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  // A lifetime of zero or less gives the end colour instead of dividing by it.
  const float t = lifetime > 0.0f ? std::clamp(particle.age / lifetime, 0.0f, 1.0f) : 1.0f;
  return glm::mix(colorStart, colorEnd, t);
}

// Uniform over the spherical cap of `spread` degrees around the object's up.
Vec3 ParticleSystem::RandomDirection() const {
  Random& random = Random::Shared();
  // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine evenly avoids
  // crowding at the axis. A spread of 0 gives only straight up, 90 a hemisphere (cosine 0 to 1),
  // 180 the full sphere.
  const float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
  const float cosTheta = random.Range(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.Range(0.0f, kTwoPi);
  const Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  return transform().rotation() * local;
}

// Overwrites the dead particle with the last live one, in constant time. The index must be below
// alive_; any particle index held across the call may now mean another particle.
void ParticleSystem::Kill(int index) {
  pool_[index] = pool_[alive_ - 1];
  --alive_;
}

}  // namespace engine
