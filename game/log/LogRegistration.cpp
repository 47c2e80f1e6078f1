/*
 * Enters the logging components, each under an explicit name, and the filter data asset in the
 * shared component registry, so code that looks types up there can find them once RegisterLogTypes
 * has run.
 */
#include "game/log/LogRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/log/CorvidLoggerComponent.h"
#include "game/log/DebugLoggerComponent.h"
#include "game/log/EngineLogWriterComponent.h"
#include "game/log/LogFileWriterComponent.h"
#include "game/log/LogFilter.h"

namespace game {

void RegisterLogTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<CorvidLoggerComponent>("CorvidLogger");
    registry.Register<LogFileWriterComponent>("LogFileWriter");
    registry.Register<EngineLogWriterComponent>("EngineLogWriter");
    registry.Register<DebugLoggerComponent>("DebugLogger");
    registry.RegisterDataAsset<LogFilter>();
}

}  // namespace game
