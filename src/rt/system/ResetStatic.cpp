/*
 * Registers the given function with the loop's reset handlers when a ResetStatic is built.
 */
#include "rt/system/ResetStatic.h"

#include <utility>

#include "rt/system/Loop.h"

namespace rt {

ResetStatic::ResetStatic(std::function<void()> reset) { Loop::instance().addResetHandler(std::move(reset)); }

}  // namespace rt
