/*
 * Registers the QrEncoder component type with the registry that ComponentRegistry::Get returns.
 */
#include "engine/media/MediaTypes.h"

#include "engine/media/QrEncoder.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterMediaTypes() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<QrEncoder>();
}

}  // namespace eng
