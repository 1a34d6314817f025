#pragma once
// Marks a moment of the run worth timing (a library or data file loaded, a
// screen shown). Nothing happens unless a run measures itself: the program's
// --metrics installs a sink, which keeps the moments in memory.
#include <functional>
#include <string>

namespace rt {

using MilestoneSink = std::function<void(const std::string& what)>;

void markMilestone(const std::string& what);
// An empty function stops the recording.
void setMilestoneSink(MilestoneSink sink);
bool milestonesRecorded();

}  // namespace rt
