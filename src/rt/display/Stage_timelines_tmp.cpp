#include "Stage.h"
namespace rt {
void Stage::advanceTimelines() {}
}  // namespace rt
