/*
 * Keeps one process-wide sink. markMilestone forwards to it only while one is set.
 */
#include "Milestones.h"

namespace rt {

namespace {
MilestoneSink& sink() {
    static MilestoneSink s;
    return s;
}
}  // namespace

void markMilestone(const std::string& what) {
    if (sink()) sink()(what);
}

void setMilestoneSink(MilestoneSink s) { sink() = std::move(s); }
bool milestonesRecorded() { return bool(sink()); }

}  // namespace rt
