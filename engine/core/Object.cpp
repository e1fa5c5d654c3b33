/*
 * Ties each object to a Lifeline, so that Refs can outlast the object they watch.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : lifeline_(new Lifeline{this, 1}), instanceId_(nextInstanceId++) {}

Object::~Object() {
    lifeline_->target = nullptr;
    Lifeline::Release(lifeline_);
}

}  // namespace engine
