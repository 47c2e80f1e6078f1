/*
 * Emits, moves and draws particles whose positions are kept in scene space, so those already out
 * do not follow the object when it moves. OnUpdate passes the frame's delta to Simulate, which
 * ages and drops old particles before Emit adds new ones; Render then only reads what is left.
 * SetLooping and Simulate share mStopped and mCycleTime, from which IsEmitting tells whether more
 * will come.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "engine/scene/Fields.h"

namespace eng {

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    auto notNegative = [](const float& v) { return v < 0 ? std::string("expected 0 or more") : std::string(); };
    f.Field("m_EmissionRate", &ParticleSystem::m_EmissionRate, notNegative);
    f.Field("m_Burst", &ParticleSystem::m_Burst);
    f.Field("m_Duration", &ParticleSystem::m_Duration, notNegative);
    f.Field("m_Looping", &ParticleSystem::m_Looping);
    f.Field("m_Lifetime", &ParticleSystem::m_Lifetime, notNegative);
    f.Field("m_Speed", &ParticleSystem::m_Speed);
    f.Field("m_SpeedJitter", &ParticleSystem::m_SpeedJitter);
    f.Field("m_Gravity", &ParticleSystem::m_Gravity);
    f.Field("m_StartSize", &ParticleSystem::m_StartSize, notNegative);
    f.Field("m_EndSize", &ParticleSystem::m_EndSize, notNegative);
    f.Field("m_StartColor", &ParticleSystem::m_StartColor);
    f.Field("m_EndColor", &ParticleSystem::m_EndColor);
    f.Field("m_Flat", &ParticleSystem::m_Flat);
    f.Field("m_DestroyWhenDone", &ParticleSystem::m_DestroyWhenDone);
    f.Field("m_MaxParticles", &ParticleSystem::m_MaxParticles);
    f.Field("m_Seed", &ParticleSystem::m_Seed);
    f.Field("m_RenderQueue", &ParticleSystem::m_RenderQueue);
}

float ParticleSystem::Random() {
    // Zero means not seeded yet; adding the id gives systems with equal m_Seed but different ids
    // different sequences.
    if (mRandom == 0) mRandom = static_cast<std::uint32_t>(m_Seed) * 2654435761u + static_cast<std::uint32_t>(GetId());
    mRandom = mRandom * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(mRandom >> 8) / static_cast<float>(1u << 24);
}

bool ParticleSystem::IsEmitting() const { return !mStopped && (m_Looping || mCycleTime < m_Duration); }

void ParticleSystem::SetLooping(bool aLooping) {
    m_Looping = aLooping;
    // Switching looping off lets the current cycle end; one already past its end stops at once.
    if (!aLooping && mCycleTime >= m_Duration) mStopped = true;
    if (aLooping) mStopped = false;
}

void ParticleSystem::Emit(int aCount) {
    const Vector3 origin = GetObject().GetPosition();
    // At m_MaxParticles the rest of the batch is dropped, not kept for later.
    for (int i = 0; i < aCount && static_cast<int>(mParticles.size()) < m_MaxParticles; ++i) {
        Vector3 dir;
        if (m_Flat) {
            const float a = Random() * 6.2831853f;
            dir = GetObject().TransformDirection({std::cos(a), std::sin(a), 0});
        } else {
            // Picking the height evenly from -1 to 1 spreads directions evenly over the sphere;
            // max keeps rounding from giving sqrt a negative.
            const float y = Random() * 2 - 1, a = Random() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - y * y));
            dir = {r * std::cos(a), y, r * std::sin(a)};
        }
        const float speed = m_Speed * (1.0f + m_SpeedJitter * (Random() * 2 - 1));
        // Lifetimes run from 0.75 to 1.25 times m_Lifetime, so a burst does not vanish all at
        // once.
        mParticles.push_back({origin, dir * speed, 0, m_Lifetime * (0.75f + 0.5f * Random())});
        ++mEmitted;
    }
}

void ParticleSystem::Simulate(float aSeconds) {
    for (Particle& p : mParticles) {
        p.age += aSeconds;
        p.velocity.y -= m_Gravity * aSeconds;
        p.position += p.velocity * aSeconds;
    }
    mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     mParticles.end());
    if (!mBurstDone) {
        mBurstDone = true;
        Emit(m_Burst);
    }
    if (IsEmitting()) {
        const float before = mCycleTime;
        mCycleTime += aSeconds;
        // Only time inside the cycle counts: with m_Duration 1, a step of 0.1 from 0.95 emits for
        // 0.05 seconds.
        const float emitting = m_Looping ? aSeconds : std::max(0.0f, std::min(mCycleTime, m_Duration) - before);
        mEmitCarry += emitting * m_EmissionRate;
        // The fraction is carried over: 10 per second at 0.016-second steps adds 0.16 a step, so
        // the seventh yields the first particle.
        const int count = static_cast<int>(mEmitCarry);
        mEmitCarry -= static_cast<float>(count);
        Emit(count);
        if (m_Looping && m_Duration > 0 && mCycleTime >= m_Duration) mCycleTime = std::fmod(mCycleTime, m_Duration);
    }
    if (!m_Looping && mCycleTime >= m_Duration) mStopped = true;
}

void ParticleSystem::OnUpdate() {
    Simulate(GetWorld().GetTime().deltaTime);
    // Tested after Simulate, since a burst-only system with m_Duration 0 and no looping holds no
    // particles until its first step.
    if (m_DestroyWhenDone && !IsAlive()) GetWorld().Destroy(&GetObject());
}

void ParticleSystem::Render(RenderContext& aContext) {
    for (const Particle& p : mParticles) {
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        const Color color = Color::Lerp(m_StartColor, m_EndColor, t);
        const float size = Mathf::Lerp(m_StartSize, m_EndSize, t);
        if (color.a > 0.01f && size > 0) aContext.AddGlowSized(p.position, size, color);
    }
}

}  // namespace eng
