/*
 * Holds the enabled animators in one vector and lets each remember its index, so removal needs no
 * search. Removing one only nulls its slot, which keeps the other indices valid while an update
 * runs; a sweep after the pass closes the gaps.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace eng {

void AnimationSystem::Add(Animator* aAnimator) {
    if (aAnimator->mSystemSlot != static_cast<std::size_t>(-1)) return;
    aAnimator->mSystemSlot = mAnimators.size();
    mAnimators.push_back(aAnimator);
    ++mCount;
}

void AnimationSystem::Remove(Animator* aAnimator) {
    const std::size_t slot = aAnimator->mSystemSlot;
    // An animator that was never added has the largest size_t as its slot and stops here.
    if (slot >= mAnimators.size() || mAnimators[slot] != aAnimator) return;
    mAnimators[slot] = nullptr;
    aAnimator->mSystemSlot = static_cast<std::size_t>(-1);
    --mCount;
    if (!mUpdating && slot + 1 == mAnimators.size()) mAnimators.pop_back();
}

void AnimationSystem::Update(float aDeltaTime, float aUnscaledDeltaTime) {
    mUpdating = true;
    // Animators added meanwhile are evaluated in this pass too.
    for (std::size_t i = 0; i < mAnimators.size(); ++i) {
        Animator* animator = mAnimators[i];
        if (!animator) continue;
        animator->Evaluate(animator->m_UpdateMode == AnimatorUpdateMode::UnscaledTime ? aUnscaledDeltaTime : aDeltaTime);
    }
    mUpdating = false;
    if (mCount == mAnimators.size()) return;
    // The write index never passes the read position, so compacting in place keeps the order.
    std::size_t out = 0;
    for (Animator* animator : mAnimators) {
        if (!animator) continue;
        animator->mSystemSlot = out;
        mAnimators[out++] = animator;
    }
    mAnimators.resize(out);
}

}  // namespace eng
