#pragma once
// The world's animators, evaluated once a frame after the routines.
#include <cstddef>
#include <vector>
#include "engine/world/System.h"

namespace eng {

class Animator;

class AnimationSystem final : public System {
public:
    void Add(Animator* aAnimator);
    void Remove(Animator* aAnimator);
    // Evaluates every enabled animator with the frame's scaled or unscaled delta.
    void Update(float aDeltaTime, float aUnscaledDeltaTime);
    std::size_t Count() const { return mCount; }

private:
    std::vector<Animator*> mAnimators;  // null slots are compacted after an update
    std::size_t mCount = 0;
    bool mUpdating = false;
};

}  // namespace eng
