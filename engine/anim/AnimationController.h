#pragma once
// An animation controller as authored data (content/data/**.json, type
// "AnimationController"): parameters, and layers of states joined by
// transitions. A state has a length, may loop, animates properties through
// tracks, fires events that call a named operation of the components on the
// animated object, and carries state behaviours.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Operations.h"

namespace eng {

class StateBehaviour;

enum class AnimatorParameterType { Bool, Int, Trigger };
template <>
struct EnumNames<AnimatorParameterType> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"Bool", "Int", "Trigger"};
        return names;
    }
};

// If / IfNot test a bool or trigger; the others compare an int with m_Threshold.
enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };
template <>
struct EnumNames<AnimatorConditionMode> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"If", "IfNot", "Equals", "NotEqual", "Greater", "Less"};
        return names;
    }
};

struct AnimatorParameter {
    std::string m_Name;
    AnimatorParameterType m_Type = AnimatorParameterType::Bool;
    bool m_DefaultBool = false;
    int m_DefaultInt = 0;
    static void Describe(Fields<AnimatorParameter>& f);
};

struct AnimationKey {
    float time = 0;
    float value = 0;
};
// Authored as [time, value].
void ReadField(const Json& aValue, AnimationKey& aOut, FieldContext& aContext);

// A float property over time: on the object at m_Path (from the animated
// object, "" itself), either a transform value ("position.x", "scale.y",
// "rotation.z"...; m_Component empty) or a named float operation of the
// component of type m_Component ("CanvasGroup" / "SetAlpha").
struct AnimationTrack {
    std::string m_Path;
    std::string m_Component;
    std::string m_Property;
    std::vector<AnimationKey> m_Keys;  // in time order
    static void Describe(Fields<AnimationTrack>& f);
    float Evaluate(float aTime) const;  // linear between keys, held outside them
};

struct AnimationEvent {
    float m_Time = 0;
    std::string m_Function;
    OperationArg m_Parameter;
    static void Describe(Fields<AnimationEvent>& f);
};

struct StateBehaviourRef {
    std::string name;
    std::shared_ptr<StateBehaviour> behaviour;
};
void ReadField(const Json& aValue, StateBehaviourRef& aOut, FieldContext& aContext);

struct AnimatorState {
    std::string m_Name;
    float m_Length = 0;  // seconds; 0 lasts one evaluation
    bool m_Loop = false;
    std::vector<AnimationTrack> m_Tracks;
    std::vector<AnimationEvent> m_Events;  // sorted by time after loading
    std::vector<StateBehaviourRef> m_Behaviours;
    static void Describe(Fields<AnimatorState>& f);
};

struct AnimatorCondition {
    std::string m_Parameter;
    AnimatorConditionMode m_Mode = AnimatorConditionMode::If;
    int m_Threshold = 0;
    static void Describe(Fields<AnimatorCondition>& f);
};

struct AnimatorTransition {
    std::string m_From;  // a state name, or "Any" for any state
    std::string m_To;
    std::vector<AnimatorCondition> m_Conditions;
    bool m_HasExitTime = false;
    float m_ExitTime = 1;  // normalised time of the source state
    static void Describe(Fields<AnimatorTransition>& f);

    // Resolved after loading.
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<int> conditionParameters;
};

struct AnimatorLayer {
    std::string m_Name;
    std::string m_DefaultState;  // empty: the first state
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    static void Describe(Fields<AnimatorLayer>& f);

    int defaultState = 0;
    int FindState(std::string_view aName) const;  // -1 when absent
};

class AnimationController : public DataAsset {
public:
    static constexpr const char* ANY_STATE = "Any";

    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorLayer> m_Layers;
    static void Describe(Fields<AnimationController>& f);

    // Checks names and resolves them to indices; throws on a mistake.
    void OnAfterLoad() override;
    int FindParameter(std::string_view aName) const;  // -1 when absent
};

}  // namespace eng
