/*
 * Turns queued pointer and key events into input that holds still for a whole frame. The queue
 * calls only append; BeginFrame replays the queues in order into the key states and the frame's
 * pointer list, which the getters read until the next BeginFrame. An event queued after that call
 * shows up one frame later.
 */
#include "engine/input/Input.h"

#include <array>

namespace eng {
namespace {
// Indexed by the Key value, so the names must keep the enum's order. A key added without a name
// leaves a null pointer at the end, which KeyFromName would compare.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> KEY_NAMES = {
    "None", "Escape", "Return", "Space", "Backspace", "Tab", "Left", "Right", "Up", "Down"};

int Index(Key aKey) { return static_cast<int>(aKey); }
int Index(PointerButton aButton) { return static_cast<int>(aButton); }
bool Valid(Key aKey) { return aKey > Key::None && aKey < Key::Count; }
}  // namespace

Key KeyFromName(std::string_view aName) {
    for (std::size_t i = 1; i < KEY_NAMES.size(); ++i)
        if (aName == KEY_NAMES[i]) return static_cast<Key>(i);
    return Key::None;
}

const char* KeyName(Key aKey) { return Valid(aKey) ? KEY_NAMES[static_cast<std::size_t>(aKey)] : "None"; }

void Input::QueuePointerPress(Vector2 aPosition, PointerButton aButton) {
    mQueuedPointer.push_back({PointerEvent::Type::Press, aPosition, aButton});
}

void Input::QueuePointerRelease(Vector2 aPosition, PointerButton aButton) {
    mQueuedPointer.push_back({PointerEvent::Type::Release, aPosition, aButton});
}

void Input::Touch(PointerEvent::Type aType, Vector2 aPosition) {
    if (mTouchRoute) {
        mTouchRoute(aType, aPosition);
    } else if (aType == PointerEvent::Type::Press) {
        QueuePointerPress(aPosition);
    } else {
        QueuePointerRelease(aPosition);
    }
}

void Input::QueueKeyPress(Key aKey) {
    if (Valid(aKey)) mQueuedKeys.push_back({aKey, true});
}

void Input::QueueKeyRelease(Key aKey) {
    if (Valid(aKey)) mQueuedKeys.push_back({aKey, false});
}

void Input::QueueKeyTap(Key aKey) {
    QueueKeyPress(aKey);
    QueueKeyRelease(aKey);
}

void Input::BeginFrame() {
    for (int i = 0; i < KEY_COUNT; ++i) mDown[i] = mUp[i] = false;
    for (const KeyEvent& e : mQueuedKeys) {
        const int k = Index(e.key);
        if (e.down) {
            // A press of a key already held, as from key repeat, is no new down.
            if (!mHeld[k]) mDown[k] = true;
            mHeld[k] = true;
        } else {
            // After a tap within one frame, down and up are both true and held is false.
            if (mHeld[k] || mDown[k]) mUp[k] = true;
            mHeld[k] = false;
        }
    }
    mQueuedKeys.clear();
    // The swap hands last frame's list back to the queue, so clearing it reuses its memory.
    mFramePointer.swap(mQueuedPointer);
    mQueuedPointer.clear();
    // Applied before the events, so the frame's last press or release sets the final position.
    if (mHasQueuedMove) mPointerPosition = mQueuedMove;
    mHasQueuedMove = false;
    for (const PointerEvent& e : mFramePointer) {
        mPointerPosition = e.position;
        const int b = Index(e.button);
        if (b >= 0 && b < 3) mPointerHeld[b] = e.type == PointerEvent::Type::Press;
    }
}

bool Input::GetKeyDown(Key aKey) const { return Valid(aKey) && mDown[Index(aKey)]; }
bool Input::GetKeyUp(Key aKey) const { return Valid(aKey) && mUp[Index(aKey)]; }
bool Input::GetKey(Key aKey) const { return Valid(aKey) && mHeld[Index(aKey)]; }

bool Input::IsPointerHeld(PointerButton aButton) const {
    const int b = Index(aButton);
    return b >= 0 && b < 3 && mPointerHeld[b];
}

}  // namespace eng
