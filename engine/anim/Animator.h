#pragma once
// Plays an animation controller on its object: parameters set by code,
// transitions taken by the animation system once a frame (after routines),
// property tracks applied, animation events and state behaviours called.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class AnimationController;
struct AnimatorState;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"Normal", "UnscaledTime"};
        return names;
    }
};

class Animator : public Component {
public:
    const AnimationController* m_Controller = nullptr;
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;
    static void Describe(Fields<Animator>& f);

    bool HasController() const { return m_Controller != nullptr; }
    const AnimationController* GetController() const { return m_Controller; }
    // A new controller starts again from its default states.
    void SetController(const AnimationController* aController);

    // Unknown names log a warning and change nothing.
    void SetBool(std::string_view aName, bool aValue);
    bool GetBool(std::string_view aName) const;
    void SetInteger(std::string_view aName, int aValue);
    int GetInteger(std::string_view aName) const;
    void SetTrigger(std::string_view aName);
    void ResetTrigger(std::string_view aName);
    bool HasParameter(std::string_view aName) const;

    int GetLayerCount() const;
    // The current state's name on a layer; empty before the first evaluation
    // or without a controller.
    std::string_view GetCurrentStateName(int aLayer = 0) const;
    bool IsInState(std::string_view aName, int aLayer = 0) const { return GetCurrentStateName(aLayer) == aName; }
    // Time in the current state over its length (past 1 once a state that
    // does not loop has played through).
    float GetNormalizedTime(int aLayer = 0) const;

    // One evaluation step; the animation system calls it each frame.
    void Evaluate(float aDeltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct LayerState {
        int state = -1;
        float time = 0;
    };

    int ParameterIndex(std::string_view aName, bool aWarn) const;
    void Bind();
    bool Advance(int aLayer, float aDeltaTime);       // false when the animator went away meanwhile
    bool TakeTransition(int aLayer);
    bool EnterState(int aLayer, int aState);
    bool FireEvents(const AnimatorState& aState, float aFrom, float aTo, bool aIncludeFrom);
    void ApplyTracks(const AnimatorState& aState, float aTime);
    // Static: it is asked after callbacks that may have destroyed this animator.
    static bool StillMine(const Ref<Animator>& aSelf, const AnimationController* aController);

    std::vector<int> mValues;  // per parameter: bool / trigger as 0 or 1, or the int
    std::vector<LayerState> mLayers;
    bool mBound = false;
    std::size_t mSystemSlot = static_cast<std::size_t>(-1);
};

}  // namespace eng
