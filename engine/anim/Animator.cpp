/*
 * Runs an authored controller as a small state machine per layer. Evaluate enters the default
 * state on a layer's first step and otherwise advances its time, firing events and applying
 * tracks; then it takes at most one transition. The layers share the parameter values in mValues,
 * which are indexed like the controller's parameters. Events, behaviours and track operations run
 * foreign code that may destroy the animator or change its controller, so the steps return false
 * once that is noticed and the evaluation ends there.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Frame times add up in float: a key exactly at a frame boundary still counts as reached.
constexpr float TIME_EPSILON = 1e-5f;
}  // namespace

void Animator::Describe(Fields<Animator>& f) {
    f.Field("m_Controller", &Animator::m_Controller);
    f.Field("m_UpdateMode", &Animator::m_UpdateMode);
}

void Animator::OnEnable() { GetWorld().GetAnimation().Add(this); }
void Animator::OnDisable() { GetWorld().GetAnimation().Remove(this); }

// Emptying mLayers and clearing mBound is also the signal by which StillMine notices a swap in the
// middle of an evaluation. Parameter values are dropped too, and the next write or evaluation
// binds them to the new controller's defaults.
void Animator::SetController(const AnimationController* aController) {
    m_Controller = aController;
    mBound = false;
    mValues.clear();
    mLayers.clear();
}

int Animator::ParameterIndex(std::string_view aName, bool aWarn) const {
    const int index = m_Controller ? m_Controller->FindParameter(aName) : -1;
    if (index < 0 && aWarn && m_Controller)
        Log::Warning("Animator on '" + GetObject().GetPath() + "': parameter '" + std::string(aName) + "' does not exist");
    return index;
}

bool Animator::HasParameter(std::string_view aName) const { return ParameterIndex(aName, false) >= 0; }

// Sizes both vectors to match the controller, so an index found there can be used here unchecked.
// Triggers start at 0. Layers start with state -1, and binding through a setter leaves them so;
// the default state is entered only by Evaluate.
void Animator::Bind() {
    mBound = true;
    mValues.clear();
    for (const AnimatorParameter& p : m_Controller->m_Parameters)
        mValues.push_back(p.m_Type == AnimatorParameterType::Int ? p.m_DefaultInt
                          : p.m_Type == AnimatorParameterType::Bool ? (p.m_DefaultBool ? 1 : 0)
                                                                    : 0);
    mLayers.assign(m_Controller->m_Layers.size(), LayerState{});
}

// Parameters may be set before the first evaluation: bind on demand.
#define ANIMATOR_BIND_FOR_WRITE() \
    do {                          \
        if (!m_Controller) return; \
        if (!mBound) Bind();      \
    } while (false)

void Animator::SetBool(std::string_view aName, bool aValue) {
    ANIMATOR_BIND_FOR_WRITE();
    if (const int i = ParameterIndex(aName, true); i >= 0) mValues[static_cast<std::size_t>(i)] = aValue ? 1 : 0;
}

void Animator::SetInteger(std::string_view aName, int aValue) {
    ANIMATOR_BIND_FOR_WRITE();
    if (const int i = ParameterIndex(aName, true); i >= 0) mValues[static_cast<std::size_t>(i)] = aValue;
}

void Animator::SetTrigger(std::string_view aName) {
    ANIMATOR_BIND_FOR_WRITE();
    if (const int i = ParameterIndex(aName, true); i >= 0) mValues[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view aName) {
    ANIMATOR_BIND_FOR_WRITE();
    if (const int i = ParameterIndex(aName, true); i >= 0) mValues[static_cast<std::size_t>(i)] = 0;
}
#undef ANIMATOR_BIND_FOR_WRITE

bool Animator::GetBool(std::string_view aName) const {
    const int i = ParameterIndex(aName, true);
    if (i < 0) return false;
    // mValues is empty until Bind runs, so the authored default answers instead; a const getter
    // cannot bind.
    if (!mBound) return m_Controller->m_Parameters[static_cast<std::size_t>(i)].m_DefaultBool;
    return mValues[static_cast<std::size_t>(i)] != 0;
}

int Animator::GetInteger(std::string_view aName) const {
    const int i = ParameterIndex(aName, true);
    if (i < 0) return 0;
    if (!mBound) return m_Controller->m_Parameters[static_cast<std::size_t>(i)].m_DefaultInt;
    return mValues[static_cast<std::size_t>(i)];
}

int Animator::GetLayerCount() const { return m_Controller ? static_cast<int>(m_Controller->m_Layers.size()) : 0; }

std::string_view Animator::GetCurrentStateName(int aLayer) const {
    // The range check also covers an unbound animator, whose mLayers is empty.
    if (!m_Controller || aLayer < 0 || aLayer >= static_cast<int>(mLayers.size())) return {};
    const LayerState& layer = mLayers[static_cast<std::size_t>(aLayer)];
    if (layer.state < 0) return {};
    return m_Controller->m_Layers[static_cast<std::size_t>(aLayer)].m_States[static_cast<std::size_t>(layer.state)].m_Name;
}

// The layer time is not wrapped for looping states, so the result counts cycles: 5 seconds into a
// 2 second loop gives 2.5. An exit time above 1 can therefore ask for several rounds.
float Animator::GetNormalizedTime(int aLayer) const {
    if (!m_Controller || aLayer < 0 || aLayer >= static_cast<int>(mLayers.size())) return 0;
    const LayerState& layer = mLayers[static_cast<std::size_t>(aLayer)];
    if (layer.state < 0) return 0;
    const float length =
        m_Controller->m_Layers[static_cast<std::size_t>(aLayer)].m_States[static_cast<std::size_t>(layer.state)].m_Length;
    // A state without length reads 0 on entry and 1 as soon as any time has passed, so a
    // transition with exit time 1 can leave it on the next evaluation that has a positive delta.
    if (length <= 0) return layer.time > 0 ? 1.0f : 0.0f;
    return layer.time / length;
}

// The controller pointer alone is not enough: setting the same controller again leaves it equal
// but empties mLayers, and then mBound is false.
bool Animator::StillMine(const Ref<Animator>& aSelf, const AnimationController* aController) {
    return aSelf && aSelf->m_Controller == aController && aSelf->mBound;
}

void Animator::Evaluate(float aDeltaTime) {
    if (!m_Controller || !IsActiveAndEnabled()) return;
    const AnimationController* controller = m_Controller;
    Ref<Animator> self(this);
    if (!mBound) Bind();
    for (int layer = 0; layer < static_cast<int>(mLayers.size()); ++layer) {
        // Entering the default state uses none of the frame's delta; the state's time starts at 0.
        if (mLayers[static_cast<std::size_t>(layer)].state < 0) {
            // First evaluation: enter the default state; transitions may follow at once.
            if (!EnterState(layer, controller->m_Layers[static_cast<std::size_t>(layer)].defaultState)) return;
        } else if (!Advance(layer, aDeltaTime)) {
            return;
        }
        // ApplyTracks calls component operations last in both branches, so the animator is tested
        // once more before its layers are read.
        if (!StillMine(self, controller)) return;
        if (!TakeTransition(layer)) return;
    }
}

bool Animator::Advance(int aLayer, float aDeltaTime) {
    const AnimationController* controller = m_Controller;
    LayerState& layer = mLayers[static_cast<std::size_t>(aLayer)];
    const AnimatorState& state =
        controller->m_Layers[static_cast<std::size_t>(aLayer)].m_States[static_cast<std::size_t>(layer.state)];
    const float before = layer.time;
    // A negative delta counts as zero, so time never runs backwards.
    layer.time += std::max(0.0f, aDeltaTime);
    // FireEvents may run code that empties mLayers, so the time is copied out here and the layer
    // reference is not used after that call.
    const float after = layer.time;
    const float length = state.m_Length;
    // The span is cut at the cycle ends. With length 1, going from 0.9 to 2.1 fires the events in
    // (0.9, 1], then [0, 1], then [0, 0.1], and the tracks are applied at 0.1. Later cycles
    // include their start so that an event at time 0 is heard again.
    if (state.m_Loop && length > 0) {
        // Events of every cycle crossed, each once.
        float cycleStart = std::floor(before / length) * length;
        float from = before - cycleStart;
        bool includeFrom = false;
        while (true) {
            const float to = std::min(after - cycleStart, length);
            if (!FireEvents(state, from, to, includeFrom)) return false;
            if (after - cycleStart <= length) break;
            cycleStart += length;
            from = 0;
            includeFrom = true;
        }
        ApplyTracks(state, std::fmod(after, length));
    } else {
        if (!FireEvents(state, before, after, false)) return false;
        // Past the end the tracks hold the pose at the state's length, while the layer time itself
        // goes on growing.
        ApplyTracks(state, length > 0 ? std::min(after, length) : after);
    }
    return true;
}

// Fires the events between aFrom and aTo in their stored order. The start is normally excluded
// because the previous step ended there and has fired it.
bool Animator::FireEvents(const AnimatorState& aState, float aFrom, float aTo, bool aIncludeFrom) {
    if (aState.m_Events.empty()) return true;
    const AnimationController* controller = m_Controller;
    Ref<Animator> self(this);
    for (const AnimationEvent& e : aState.m_Events) {
        // Both bounds shift by the same epsilon, so neighbouring spans neither skip nor repeat an
        // event. If a frame ends at 0.499995, an event at 0.5 fires in it, and the next span,
        // which begins at 0.499995, leaves it out.
        const bool inside = (aIncludeFrom ? e.m_Time >= aFrom - TIME_EPSILON : e.m_Time > aFrom + TIME_EPSILON) &&
                            e.m_Time <= aTo + TIME_EPSILON;
        if (!inside) continue;
        // Every component of the animated object that has the operation receives it.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : GetObject().GetComponents())
            if (c->IsEnabled() && c->HasOperation(e.m_Function)) receivers.emplace_back(c.get());
        if (receivers.empty())
            Log::Warning("Animation event '" + e.m_Function + "' of state '" + aState.m_Name + "' has no receiver on '" +
                         GetObject().GetPath() + "'");
        for (auto& receiver : receivers)
            if (Component* c = receiver.Get()) c->InvokeOperation(e.m_Function, e.m_Parameter);
        if (!StillMine(self, controller)) return false;
    }
    return true;
}

namespace {
bool SetTransformValue(SceneObject& aObject, std::string_view aProperty, float aValue) {
    const auto dot = aProperty.find('.');
    // Exactly one character must follow the dot: "position.x" has its dot at 8 and size 10 and
    // passes, "position.xy" does not.
    if (dot == std::string_view::npos || dot + 2 != aProperty.size()) return false;
    const std::string_view what = aProperty.substr(0, dot);
    const char axis = aProperty[dot + 1];
    // Changes one axis of a copy, so the other two keep the object's present values and separate
    // tracks can drive them.
    auto set = [&](Vector3 v) {
        if (axis == 'x') v.x = aValue;
        else if (axis == 'y') v.y = aValue;
        else if (axis == 'z') v.z = aValue;
        return v;
    };
    if (axis != 'x' && axis != 'y' && axis != 'z') return false;
    if (what == "position") aObject.SetLocalPosition(set(aObject.GetLocalPosition()));
    else if (what == "scale") aObject.SetLocalScale(set(aObject.GetLocalScale()));
    else if (what == "rotation") aObject.SetLocalEulerAngles(set(aObject.GetLocalEulerAngles()));
    else return false;
    return true;
}
}  // namespace

// Tracks are applied in authored order, so when two drive the same value the later one wins.
void Animator::ApplyTracks(const AnimatorState& aState, float aTime) {
    for (const AnimationTrack& track : aState.m_Tracks) {
        SceneObject* target = track.m_Path.empty() ? &GetObject() : GetObject().Find(track.m_Path);
        if (!target) continue;  // a missing target is skipped, as a missing binding
        const float value = track.Evaluate(aTime);
        if (track.m_Component.empty()) {
            SetTransformValue(*target, track.m_Property, value);
        } else if (Component* c = target->GetComponentByTypeName(track.m_Component)) {
            c->InvokeOperation(track.m_Property, value);
        }
    }
}

// Starts a state at time 0. The order is behaviours, then events at time 0, then the first pose,
// so the pose is written over whatever those callbacks set on the same properties.
bool Animator::EnterState(int aLayer, int aState) {
    const AnimationController* controller = m_Controller;
    Ref<Animator> self(this);
    LayerState& layer = mLayers[static_cast<std::size_t>(aLayer)];
    // The state is stored before any callback, so code called from OnStateEnter already sees the
    // new state's name and a time of 0.
    layer.state = aState;
    layer.time = 0;
    const AnimatorState& state = controller->m_Layers[static_cast<std::size_t>(aLayer)].m_States[static_cast<std::size_t>(aState)];
    for (const StateBehaviourRef& b : state.m_Behaviours) {
        b.behaviour->OnStateEnter(*this, aLayer);
        if (!StillMine(self, controller)) return false;
    }
    // Including the start fires events placed at 0; Advance later begins just after 0 and does not
    // repeat them.
    if (!FireEvents(state, 0, 0, true)) return false;
    ApplyTracks(state, 0);
    return true;
}

// Takes the first transition that fits, if there is one. All its conditions must hold, and a
// transition with neither conditions nor an exit time is taken at once. True also means that
// nothing was taken.
bool Animator::TakeTransition(int aLayer) {
    const AnimationController* controller = m_Controller;
    Ref<Animator> self(this);
    const AnimatorLayer& authored = controller->m_Layers[static_cast<std::size_t>(aLayer)];
    const int current = mLayers[static_cast<std::size_t>(aLayer)].state;
    const float normalized = GetNormalizedTime(aLayer);
    auto satisfied = [&](const AnimatorTransition& t) {
        // The tolerance lets a state that ends on a frame boundary leave in that frame despite
        // float rounding.
        if (t.m_HasExitTime && normalized + TIME_EPSILON < t.m_ExitTime) return false;
        for (std::size_t i = 0; i < t.m_Conditions.size(); ++i) {
            const AnimatorCondition& c = t.m_Conditions[i];
            // conditionParameters runs parallel to m_Conditions, with the names already resolved
            // to parameter indices.
            const int v = mValues[static_cast<std::size_t>(t.conditionParameters[i])];
            bool ok = false;
            switch (c.m_Mode) {
                case AnimatorConditionMode::If: ok = v != 0; break;
                case AnimatorConditionMode::IfNot: ok = v == 0; break;
                case AnimatorConditionMode::Equals: ok = v == c.m_Threshold; break;
                case AnimatorConditionMode::NotEqual: ok = v != c.m_Threshold; break;
                case AnimatorConditionMode::Greater: ok = v > c.m_Threshold; break;
                case AnimatorConditionMode::Less: ok = v < c.m_Threshold; break;
            }
            if (!ok) return false;
        }
        return true;
    };
    // Transitions from any state come first, then the current state's own, in authored order.
    const AnimatorTransition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (const AnimatorTransition& t : authored.m_Transitions) {
            // A transition from any state is skipped when it leads to the current one; otherwise a
            // bool that stays true would restart the state at every evaluation. A state's own
            // transition to itself is allowed and does restart it.
            const bool fromHere = pass == 0 ? t.from < 0 && t.to != current : t.from == current;
            if (fromHere && satisfied(t)) {
                chosen = &t;
                break;
            }
        }
    // Triggers are cleared before the callbacks, so one that OnStateExit sets again survives for a
    // later evaluation. As the values are shared, a trigger used on this layer is already gone for
    // the layers after it.
    if (!chosen) return true;
    // A transition consumes the triggers it tested.
    for (int p : chosen->conditionParameters)
        if (controller->m_Parameters[static_cast<std::size_t>(p)].m_Type == AnimatorParameterType::Trigger)
            mValues[static_cast<std::size_t>(p)] = 0;
    const AnimatorState& leaving = authored.m_States[static_cast<std::size_t>(current)];
    // During the exit callbacks the layer still names the state being left; EnterState switches it
    // afterwards.
    for (const StateBehaviourRef& b : leaving.m_Behaviours) {
        b.behaviour->OnStateExit(*this, aLayer);
        if (!StillMine(self, controller)) return false;
    }
    return EnterState(aLayer, chosen->to);
}

}  // namespace eng
