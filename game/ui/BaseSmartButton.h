#pragma once
// A button registered under an identifier in the registry shared by every
// button of that identifier type (one registry per world), with an OnClick
// hook run on every click. The default identifier means "not registered".
#include "engine/world/World.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonRegistry.h"
#include "engine/scene/Fields.h"

namespace game {

template <class T>
class BaseSmartButton : public eng::Button {
public:
    T m_ButtonId{};

    static void Describe(eng::Fields<BaseSmartButton>& f) {
        f.template Inherit<eng::Button>();
        f.Field("m_ButtonId", &BaseSmartButton::m_ButtonId);
    }

    static ButtonRegistry<T>& Registry() { return eng::World::Current()->Local<ButtonRegistry<T>>(); }
    T ButtonId() const { return m_ButtonId; }

    void OnCreate() override { onClick.AddListener(this, &BaseSmartButton::OnClick); }
    void OnStart() override {
        if (m_ButtonId != T{}) Registry().Register(this);
    }
    void OnDestroy() override {
        GetWorld().template Local<ButtonRegistry<T>>().Unregister(this);
        onClick.RemoveListener(this, &BaseSmartButton::OnClick);
    }

    virtual void OnClick() {}
};

template <class T>
void ButtonRegistry<T>::Register(BaseSmartButton<T>* aButton) {
    if (aButton) Register(aButton, aButton->ButtonId());
}

template <class T>
void ButtonRegistry<T>::Unregister(BaseSmartButton<T>* aButton) {
    if (!aButton) return;
    // Only the entry of this very button: another live button may hold the id now.
    // While it is being destroyed its own reference may already read as none.
    auto it = mButtonMap.find(aButton->ButtonId());
    if (it != mButtonMap.end() && (it->second.Get() == aButton || it->second.IsNone())) mButtonMap.erase(it);
    const auto found = Find(aButton);
    if (found != mButtonList.end()) mButtonList.erase(found);
    DropDead();
}

}  // namespace game
