#pragma once
// A small particle system: particles are emitted at a rate (and in a burst
// at the start), fly out at a speed, grow or shrink and change colour over
// their life, and are drawn as soft glows. With looping off, emission stops
// after m_Duration and the particles run out; m_DestroyWhenDone then removes
// the object.
#include <cstdint>
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class ParticleSystem : public Renderable {
public:
    float m_EmissionRate = 10;  // particles per second while emitting
    int m_Burst = 0;            // particles at the start
    float m_Duration = 1;       // seconds of emission per cycle
    bool m_Looping = true;
    float m_Lifetime = 1;       // seconds
    float m_Speed = 1;          // scene units per second, in a random direction
    float m_SpeedJitter = 0.5f; // share by which a particle's speed varies
    float m_Gravity = 0;        // scene units per second squared, downwards
    float m_StartSize = 0.2f;   // radius in scene units
    float m_EndSize = 0;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::Clear();
    bool m_Flat = false;        // directions in the object's XY plane only (screen effects)
    bool m_DestroyWhenDone = false;
    int m_MaxParticles = 500;
    int m_Seed = 7;
    int m_RenderQueue = 300;

    static void Describe(Fields<ParticleSystem>& f);

    void OnUpdate() override;
    void Render(RenderContext& aContext) override;
    [[nodiscard]] int RenderQueue() const override { return m_RenderQueue; }

    // Advances by aSeconds: ages, moves and emits (the frame calls it with its delta).
    void Simulate(float aSeconds);
    // Stops or restarts the looping; without it the particles run out.
    void SetLooping(bool aLooping);
    [[nodiscard]] bool IsLooping() const { return m_Looping; }
    // Whether it still emits.
    [[nodiscard]] bool IsEmitting() const;
    // Whether anything is left to draw or emit.
    [[nodiscard]] bool IsAlive() const { return IsEmitting() || !mParticles.empty(); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(mParticles.size()); }
    [[nodiscard]] std::int64_t EmittedCount() const { return mEmitted; }

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
    };
    void Emit(int aCount);
    float Random();

    std::vector<Particle> mParticles;
    float mCycleTime = 0;
    float mEmitCarry = 0;
    bool mBurstDone = false;
    bool mStopped = false;  // looping switched off after the cycle ended
    std::int64_t mEmitted = 0;
    std::uint32_t mRandom = 0;
};

}  // namespace eng
