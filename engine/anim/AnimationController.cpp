/*
 * Turns the data of an animation controller into a checked form that can be played. The Describe
 * functions tie field names to members, and the two ReadField overloads read the values that have
 * a form of their own: keys and state behaviours. OnAfterLoad must run once the fields are filled:
 * it sorts keys and events, resolves names to indices and throws on data that doesn't fit
 * together. Evaluate relies on that sorting, and the two Find functions give the indices.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/StateBehaviour.h"

namespace eng {

void AnimatorParameter::Describe(Fields<AnimatorParameter>& f) {
    f.Field("m_Name", &AnimatorParameter::m_Name);
    f.Field("m_Type", &AnimatorParameter::m_Type);
    f.Field("m_DefaultBool", &AnimatorParameter::m_DefaultBool);
    f.Field("m_DefaultInt", &AnimatorParameter::m_DefaultInt);
}

void AnimationTrack::Describe(Fields<AnimationTrack>& f) {
    f.Field("m_Path", &AnimationTrack::m_Path);
    f.Field("m_Component", &AnimationTrack::m_Component);
    f.Field("m_Property", &AnimationTrack::m_Property);
    f.Field("m_Keys", &AnimationTrack::m_Keys);
}

void AnimationEvent::Describe(Fields<AnimationEvent>& f) {
    f.Field("m_Time", &AnimationEvent::m_Time);
    f.Field("m_Function", &AnimationEvent::m_Function);
    f.Field("m_Parameter", &AnimationEvent::m_Parameter);
}

void AnimatorState::Describe(Fields<AnimatorState>& f) {
    f.Field("m_Name", &AnimatorState::m_Name);
    f.Field("m_Length", &AnimatorState::m_Length);
    f.Field("m_Loop", &AnimatorState::m_Loop);
    f.Field("m_Tracks", &AnimatorState::m_Tracks);
    f.Field("m_Events", &AnimatorState::m_Events);
    f.Field("m_Behaviours", &AnimatorState::m_Behaviours);
}

void AnimatorCondition::Describe(Fields<AnimatorCondition>& f) {
    f.Field("m_Parameter", &AnimatorCondition::m_Parameter);
    f.Field("m_Mode", &AnimatorCondition::m_Mode);
    f.Field("m_Threshold", &AnimatorCondition::m_Threshold);
}

// from, to and conditionParameters are not described here, because OnAfterLoad works them out from
// the names; the same goes for a layer's defaultState.
void AnimatorTransition::Describe(Fields<AnimatorTransition>& f) {
    f.Field("m_From", &AnimatorTransition::m_From);
    f.Field("m_To", &AnimatorTransition::m_To);
    f.Field("m_Conditions", &AnimatorTransition::m_Conditions);
    f.Field("m_HasExitTime", &AnimatorTransition::m_HasExitTime);
    f.Field("m_ExitTime", &AnimatorTransition::m_ExitTime);
}

void AnimatorLayer::Describe(Fields<AnimatorLayer>& f) {
    f.Field("m_Name", &AnimatorLayer::m_Name);
    f.Field("m_DefaultState", &AnimatorLayer::m_DefaultState);
    f.Field("m_States", &AnimatorLayer::m_States);
    f.Field("m_Transitions", &AnimatorLayer::m_Transitions);
}

void AnimationController::Describe(Fields<AnimationController>& f) {
    f.Field("m_Parameters", &AnimationController::m_Parameters);
    f.Field("m_Layers", &AnimationController::m_Layers);
}

void ReadField(const Json& aValue, AnimationKey& aOut, FieldContext& aContext) {
    // The array and its size are tested before the elements, since indexing a constant JSON array
    // past its end is undefined.
    if (!aValue.is_array() || aValue.size() != 2 || !aValue[0].is_number() || !aValue[1].is_number())
        aContext.Fail("a key is [time, value]");
    aOut.time = aValue[0].get<float>();
    aOut.value = aValue[1].get<float>();
}

void ReadField(const Json& aValue, StateBehaviourRef& aOut, FieldContext& aContext) {
    if (!aValue.is_string()) aContext.Fail("a state behaviour is named by its type");
    aOut.name = aValue.get<std::string>();
    // The behaviour is created while the data is read, so a misspelt type name fails the load
    // instead of showing up when the state is played.
    aOut.behaviour = StateBehaviourRegistry::Get().Create(aOut.name);
    if (!aOut.behaviour) aContext.Fail("unknown state behaviour type '" + aOut.name + "'");
}

// Linear between keys, and held at the first or last value outside them; a track without keys
// gives 0. Keys (0, 0) and (2, 10) give 2.5 at time 0.5. Two keys at the same time make a step:
// the first one's value holds at that exact time, and the second one's starts the next stretch.
float AnimationTrack::Evaluate(float aTime) const {
    if (m_Keys.empty()) return 0;
    if (aTime <= m_Keys.front().time) return m_Keys.front().value;
    for (std::size_t i = 1; i < m_Keys.size(); ++i) {
        const AnimationKey& a = m_Keys[i - 1];
        const AnimationKey& b = m_Keys[i];
        if (aTime <= b.time) {
            const float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * ((aTime - a.time) / span);
        }
    }
    return m_Keys.back().value;
}

// Gives the first match, or -1 for none. OnAfterLoad needs it to be the first in order to notice
// duplicates.
int AnimatorLayer::FindState(std::string_view aName) const {
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Name == aName) return static_cast<int>(i);
    return -1;
}

int AnimationController::FindParameter(std::string_view aName) const {
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].m_Name == aName) return static_cast<int>(i);
    return -1;
}

// Throws std::runtime_error at the first problem, which can leave the controller partly resolved.
// Parameters are checked before the layers, because conditions are resolved to parameter indices.
void AnimationController::OnAfterLoad() {
    // The search returns the first holder of a name, so a later one gets an index that isn't its
    // own: a name at 0 and again at 2 gives 0 for both, and 2 fails.
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
        if (FindParameter(m_Parameters[i].m_Name) != static_cast<int>(i))
            throw std::runtime_error("parameter '" + m_Parameters[i].m_Name + "' is declared twice");
    for (AnimatorLayer& layer : m_Layers) {
        const std::string where = "layer '" + layer.m_Name + "': ";
        if (layer.m_States.empty()) throw std::runtime_error(where + "has no state");
        for (std::size_t i = 0; i < layer.m_States.size(); ++i) {
            AnimatorState& state = layer.m_States[i];
            if (layer.FindState(state.m_Name) != static_cast<int>(i))
                throw std::runtime_error(where + "state '" + state.m_Name + "' is declared twice");
            if (state.m_Length < 0) throw std::runtime_error(where + "state '" + state.m_Name + "' has a negative length");
            // The sort is stable, so events at the same time keep the order they have in the data.
            // For the keys below, that order decides which way a step goes.
            std::stable_sort(state.m_Events.begin(), state.m_Events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.m_Time < b.m_Time; });
            for (AnimationTrack& track : state.m_Tracks)
                std::stable_sort(track.m_Keys.begin(), track.m_Keys.end(),
                                 [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        }
        // An empty name means the first state, which exists because a layer without states was
        // refused above.
        layer.defaultState = layer.m_DefaultState.empty() ? 0 : layer.FindState(layer.m_DefaultState);
        if (layer.defaultState < 0) throw std::runtime_error(where + "no default state '" + layer.m_DefaultState + "'");
        for (AnimatorTransition& t : layer.m_Transitions) {
            // -1 stands for any state here, but it is also what FindState returns for an unknown
            // name, so the next test has to look at the name as well.
            t.from = t.m_From == ANY_STATE ? -1 : layer.FindState(t.m_From);
            if (t.m_From != ANY_STATE && t.from < 0)
                throw std::runtime_error(where + "a transition leaves the unknown state '" + t.m_From + "'");
            t.to = layer.FindState(t.m_To);
            if (t.to < 0) throw std::runtime_error(where + "a transition enters the unknown state '" + t.m_To + "'");
            // Filled in step with m_Conditions, so entry i is the parameter of condition i.
            // Clearing it first keeps that true if this runs again.
            t.conditionParameters.clear();
            for (const AnimatorCondition& c : t.m_Conditions) {
                const int p = FindParameter(c.m_Parameter);
                if (p < 0) throw std::runtime_error(where + "a transition tests the unknown parameter '" + c.m_Parameter + "'");
                const bool isInt = m_Parameters[static_cast<std::size_t>(p)].m_Type == AnimatorParameterType::Int;
                const bool wantsInt = c.m_Mode != AnimatorConditionMode::If && c.m_Mode != AnimatorConditionMode::IfNot;
                // If and IfNot go only with parameters that aren't Int, and the other modes only
                // with Int ones. An Int parameter tested with If is refused, and so is a parameter
                // of another type compared with a number.
                if (isInt != wantsInt)
                    throw std::runtime_error(where + "condition on '" + c.m_Parameter + "' does not fit its type");
                t.conditionParameters.push_back(p);
            }
            // An exit time alone is enough, and so is a single condition; with neither, nothing
            // would say when to take the transition.
            if (t.m_Conditions.empty() && !t.m_HasExitTime)
                throw std::runtime_error(where + "a transition to '" + t.m_To + "' has neither a condition nor an exit time");
        }
    }
}

}  // namespace eng
