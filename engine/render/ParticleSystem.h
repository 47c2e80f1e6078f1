#pragma once
// A small particle emitter: it emits while its cycle runs (every cycle while
// looping), ages its particles and, once it stops looping and the last
// particle has died, can remove its object. Positions are local offsets
// from the object, for a renderer to draw.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"

namespace eng {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
    };

    bool m_Looping = true;
    float m_Duration = 1;        // seconds a cycle emits
    float m_EmissionRate = 30;   // particles a second
    float m_StartLifetime = 1;   // seconds a particle lives
    float m_StartSpeed = 100;    // units a second, outwards
    bool m_DestroyWhenDone = true;

    static void Describe(Fields<ParticleSystem>& f) {
        f.Field("m_Looping", &ParticleSystem::m_Looping);
        f.Field("m_Duration", &ParticleSystem::m_Duration, PositiveCheck);
        f.Field("m_EmissionRate", &ParticleSystem::m_EmissionRate);
        f.Field("m_StartLifetime", &ParticleSystem::m_StartLifetime, PositiveCheck);
        f.Field("m_StartSpeed", &ParticleSystem::m_StartSpeed);
        f.Field("m_DestroyWhenDone", &ParticleSystem::m_DestroyWhenDone);
    }

    // Switching looping off lets the running cycle end and its particles die out.
    void SetLooping(bool aLooping) { m_Looping = aLooping; }
    [[nodiscard]] bool IsLooping() const { return m_Looping; }
    [[nodiscard]] bool IsEmitting() const { return mEmitting; }
    // Emitting, or particles still alive.
    [[nodiscard]] bool IsAlive() const { return mEmitting || !mParticles.empty(); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return mParticles; }

    void OnUpdate() override;

private:
    static std::string PositiveCheck(const float& aValue) {
        return aValue > 0 ? std::string() : std::string("expected more than 0 seconds");
    }
    void Emit();

    std::vector<Particle> mParticles;
    float mCycleTime = 0;
    float mEmitDebt = 0;
    int mEmitted = 0;
    bool mEmitting = true;
    bool mDone = false;
};

}  // namespace eng
