#pragma once
// Pointer and key input of one world. A backend (or a script, headless)
// queues what happened; at the start of each frame the queue becomes the
// frame's input, which stays readable for the whole frame.
//
// Positions are screen pixels, origin at the top-left corner, y down.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/world/System.h"

namespace eng {

enum class Key { None, Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, Count };

// "Escape", "Return"...; Key::None for a name that is not a key.
Key KeyFromName(std::string_view aName);
const char* KeyName(Key aKey);

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

struct PointerEvent {
    enum class Type { Press, Release };
    Type type = Type::Press;
    Vector2 position;
    PointerButton button = PointerButton::Primary;
};

class Input final : public System {
public:
    // The key the game treats as "back": Escape, which is also the device back button.
    static constexpr Key BACK_KEY = Key::Escape;

    // Backend side.
    void QueuePointerPress(Vector2 aPosition, PointerButton aButton = PointerButton::Primary);
    void QueuePointerRelease(Vector2 aPosition, PointerButton aButton = PointerButton::Primary);
    // The pointer moved (a drag, on a desktop): only its latest position counts.
    void QueuePointerMove(Vector2 aPosition) { mQueuedMove = aPosition, mHasQueuedMove = true; }
    void QueueKeyPress(Key aKey);
    void QueueKeyRelease(Key aKey);
    // A press and its release within one frame (a tap of a key).
    void QueueKeyTap(Key aKey);
    // A finger that a script moves (taps): a backend with an event path of its own
    // (the window) takes it through that path, so a scripted tap meets what a
    // click meets; without one it is queued here.
    using TouchRoute = std::function<void(PointerEvent::Type aType, Vector2 aPosition)>;
    void SetTouchRoute(TouchRoute aRoute) { mTouchRoute = std::move(aRoute); }
    void Touch(PointerEvent::Type aType, Vector2 aPosition);
    void TouchTap(Vector2 aPosition) {
        Touch(PointerEvent::Type::Press, aPosition);
        Touch(PointerEvent::Type::Release, aPosition);
    }
    // Makes the queued input the frame's input (the world calls it each frame).
    void BeginFrame();

    // Game side: what happened in this frame.
    bool GetKeyDown(Key aKey) const;  // went down in this frame
    bool GetKeyUp(Key aKey) const;
    bool GetKey(Key aKey) const;      // is held
    bool GetBackKeyDown() const { return GetKeyDown(BACK_KEY); }
    const std::vector<PointerEvent>& PointerEvents() const { return mFramePointer; }
    bool IsPointerHeld(PointerButton aButton = PointerButton::Primary) const;
    Vector2 PointerPosition() const { return mPointerPosition; }

private:
    static constexpr int KEY_COUNT = static_cast<int>(Key::Count);
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<PointerEvent> mQueuedPointer;
    std::vector<KeyEvent> mQueuedKeys;
    std::vector<PointerEvent> mFramePointer;
    bool mHeld[KEY_COUNT] = {};
    bool mDown[KEY_COUNT] = {};
    bool mUp[KEY_COUNT] = {};
    bool mPointerHeld[3] = {};
    Vector2 mPointerPosition;
    Vector2 mQueuedMove;
    bool mHasQueuedMove = false;
    TouchRoute mTouchRoute;
};

}  // namespace eng
