/*
 * Ties a LogFileWriter to a component's life: the writer is built on first use, a routine drives
 * it each frame, and destruction shuts it down.
 */
#include "game/log/LogFileWriterComponent.h"

#include "engine/world/World.h"

namespace game {

const std::shared_ptr<LogFileWriter>& LogFileWriterComponent::SharedWriter() {
    // Built here and not in a constructor, so that the call reaches a derived class's MakeWriter.
    if (!mWriter) mWriter = MakeWriter();
    return mWriter;
}

std::shared_ptr<LogFileWriter> LogFileWriterComponent::MakeWriter() {
    return std::make_shared<LogFileWriter>(GetWorld().PersistentDataPath());
}

void LogFileWriterComponent::Initialize(ICorvidLogger* aLogger, std::string_view aLogFileName,
                                        std::string_view aLogFileFolderName, bool aAppendDateTimeToLogFileName) {
    if (Writer().IsInitialised()) return;
    Writer().Initialize(aLogger, aLogFileName, aLogFileFolderName, aAppendDateTimeToLogFileName);
    // Only an object without a parent is marked.
    if (!GetObject().GetParent()) GetWorld().MarkSurvivesSceneLoads(&GetObject());
}

void LogFileWriterComponent::OnEnable() {
    // Routines end with a deactivated object; the writer's own cycle restarts with it.
    if (!mRoutine.IsRunning()) mRoutine = StartRoutine(FlushRoutine());
}

void LogFileWriterComponent::OnDestroy() {
    // Tests mWriter directly, because Writer() would build a new writer just to shut it down.
    if (mWriter) mWriter->Shutdown();
}

eng::Routine LogFileWriterComponent::FlushRoutine() {
    for (;;) {
        co_await eng::WaitEndOfFrame{};
        SharedWriter()->OnEndOfFrame();
    }
}

}  // namespace game
