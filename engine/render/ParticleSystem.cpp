#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/world/World.h"

namespace eng {

void ParticleSystem::Emit() {
    // Spread evenly round the centre by the golden angle: no randomness, so runs repeat.
    constexpr float GOLDEN_ANGLE = 2.39996323f;
    const float angle = GOLDEN_ANGLE * static_cast<float>(mEmitted++);
    Particle p;
    p.velocity = Vector3(std::cos(angle), std::sin(angle), 0) * m_StartSpeed;
    mParticles.push_back(p);
}

void ParticleSystem::OnUpdate() {
    if (mDone) return;
    const float dt = GetWorld().GetTime().deltaTime;
    for (Particle& p : mParticles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
    }
    const float lifetime = m_StartLifetime;
    mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                    [lifetime](const Particle& p) { return p.age >= lifetime; }),
                     mParticles.end());
    if (mEmitting) {
        mCycleTime += dt;
        mEmitDebt += m_EmissionRate * dt;
        for (; mEmitDebt >= 1; mEmitDebt -= 1) Emit();
        if (mCycleTime >= m_Duration) {
            if (m_Looping) mCycleTime -= m_Duration;
            else mEmitting = false;
        }
    }
    if (!IsAlive()) {
        mDone = true;
        if (m_DestroyWhenDone) GetWorld().Destroy(&GetObject());
    }
}

}  // namespace eng
