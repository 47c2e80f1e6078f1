/*
 * Plays the reward animation and reports its end once; mPlaying guards that end, so a second End
 * or a Stop while idle does nothing.
 */
#include "game/menus/RewardMoment.h"

#include <utility>

namespace game {

void RewardMoment::OnCreate() {
    mAnimator = GetObject().GetComponent<eng::Animator>();
    if (eng::SceneObject* content = m_Content.Get()) content->SetActive(false);
}

void RewardMoment::Play(bool aWithFigure, std::function<void()> aOnEnded) {
    mOnEnded = std::move(aOnEnded);
    mPlaying = true;
    if (eng::SceneObject* content = m_Content.Get()) content->SetActive(true);
    if (eng::SceneObject* figure = m_Figure.Get()) figure->SetActive(aWithFigure);
    if (eng::Animator* animator = mAnimator.Get()) animator->SetTrigger(PLAY_TRIGGER);
}

void RewardMoment::End() {
    if (!mPlaying) return;
    mPlaying = false;
    if (eng::SceneObject* content = m_Content.Get()) content->SetActive(false);
    if (eng::Animator* animator = mAnimator.Get()) animator->ResetTrigger(PLAY_TRIGGER);
    // Emptied before the call, so a callback that calls Play again keeps the new callback it
    // stores.
    if (auto ended = std::exchange(mOnEnded, {})) ended();
}

}  // namespace game
