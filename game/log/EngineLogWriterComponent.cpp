/*
 * Supplies the engine-fed variant of the writer component. CreateInstance builds the object, then
 * initialises the writer before subscribing it, so engine lines arrive once the file path is set.
 * OnDestroy undoes this in reverse.
 */
#include "game/log/EngineLogWriterComponent.h"

#include "engine/world/World.h"

namespace game {

// EngineWriter() casts the shared writer to EngineLogWriter without a check, so this override must
// keep returning that type.
std::shared_ptr<LogFileWriter> EngineLogWriterComponent::MakeWriter() {
    return std::make_shared<EngineLogWriter>(GetWorld().PersistentDataPath());
}

EngineLogWriterComponent* EngineLogWriterComponent::CreateInstance(eng::World& aWorld, ICorvidLogger* aLogger,
                                                                   eng::SceneObject* aParent,
                                                                   std::string_view aLogFileName,
                                                                   std::string_view aLogFileFolderName,
                                                                   bool aAppendDateTimeToLogFileName) {
    eng::SceneObject* object = aWorld.CreateObject(std::string(OBJECT_NAME));
    auto* component = object->AddComponent<EngineLogWriterComponent>();
    // Calls the writer directly, not the component's Initialize, so aParent alone decides below
    // whether the object is kept across scene loads.
    component->EngineWriter().Initialize(aLogger, aLogFileName, aLogFileFolderName, aAppendDateTimeToLogFileName);
    if (aParent) {
        object->SetParent(aParent);
    } else {
        aWorld.MarkSurvivesSceneLoads(object);
    }
    component->SetEnabled(true);
    component->EngineWriter().SubscribeToEngineLog();
    return component;
}

void EngineLogWriterComponent::OnDestroy() {
    // Unsubscribing comes first, so no engine line reaches the writer after the base class has
    // written out its remaining text.
    if (IsCreated()) EngineWriter().UnsubscribeFromEngineLog();
    LogFileWriterComponent::OnDestroy();
}

}  // namespace game
