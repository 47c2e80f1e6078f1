#pragma once
// What the screen manager asks of a screen, and the activation steps of its
// life.
#include <any>

#include "game/base/EScreen.h"

namespace game {

class IBaseScreen {
public:
    virtual ~IBaseScreen() = default;
    virtual EScreen ScreenId() const = 0;
    virtual EScreenHistory History() const = 0;
    virtual const std::any& Parameters() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsInteractable() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetInteractable(bool aInteractable) = 0;
    virtual bool HideRequested() = 0;
    virtual bool BackRequested() = 0;
    virtual bool ApplicationBackRequested() = 0;
};

class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void PreActivate() = 0;
    virtual void Activate() = 0;
    virtual void PreDeactivate() = 0;
    virtual void Deactivate() = 0;
};

}  // namespace game
