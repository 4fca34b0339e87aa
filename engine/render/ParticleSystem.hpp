#pragma once
// A burst or a stream of small round sprites (juice splashes, coins, dust). Simulated on the CPU
// in a fixed pool, headless too, with the shared random source so a seeded run repeats exactly;
// drawn as camera-facing coloured discs. Particles live in world space: moving the emitter does
// not drag the ones already out.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class RenderScene;

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
  };

  static void Describe(TypeBuilder<ParticleSystem>& type);
  // A scene's effect holds, bursts and emits per second no more than these.
  static constexpr int kMostParticles = 10000;
  static constexpr float kMostParticlesPerSecond = 100000.0f;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  // Hooks
  void onEnabled() override;
  void onBegin() override;
  void onFrame() override;
  void onDisabled() override;

  // Playback
  // Starts a cycle: emits the burst, then emissionRate per second for `duration` (again and
  // again when looping).
  void Play();
  // Stops emitting; particles already out live their lifetime.
  void Stop();
  void Clear();
  void Emit(int count);
  void Simulate(float deltaSeconds);
  bool isPlaying() const { return playing_; }

  // Queries
  // The live particles are the first aliveCount() of particles().
  int aliveCount() const { return alive_; }
  const std::vector<Particle>& particles() const { return pool_; }
  Color ColorOf(const Particle& particle) const;

  // Fields
  bool playOnBegin = true;
  bool loop = true;
  float duration = 1.0f;
  float emissionRate = 10.0f;  // particles per second while playing
  int burstCount = 0;          // particles at the start of each cycle
  float lifetime = 1.0f;
  float speed = 2.0f;
  float spread = 25.0f;        // degrees around the object's up
  float size = 0.2f;
  Color colorStart{1.0f};
  Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
  float gravityModifier = 0.0f;
  int maxParticles = 200;

 private:
  friend class RenderScene;
  Vec3 RandomDirection() const;
  void Kill(int index);

  std::vector<Particle> pool_;
  int alive_ = 0;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  int renderSceneSlot_ = -1;
};

}  // namespace engine
