/*
 * Numbers objects from 1 upwards and clears an object's lifeline when it is destroyed.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<ObjectId> gNextObjectId{1};
}

Object::Object() : mId(gNextObjectId++), mLifeline(std::make_shared<Lifeline>(Lifeline{this})) {}

Object::~Object() { mLifeline->target = nullptr; }

}  // namespace eng
