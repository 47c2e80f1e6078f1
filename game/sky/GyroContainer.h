#pragma once
// Keeps an object level and turned with the phone's heading, by integrating
// the gyroscope's rotation rate; it switches the gyroscope on.
#include "engine/core/Component.h"

namespace game {

class GyroContainer : public eng::Component {
public:
    static constexpr float RAD_TO_DEG = 57.29578f;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
