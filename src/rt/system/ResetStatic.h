#pragma once
// The one way a static of any layer goes back to its load value whenever the
// frame loop is reset (Loop::resetForTests): one ResetStatic, defined at
// namespace scope in the .cpp of the class that owns the static, beside it.
//
//   namespace {
//   const rt::ResetStatic resetsShowFlag{[] { JUI_DescribeView::isShow = false; }};
//   }
//
// It registers with the loop's reset handlers while the program loads,
// before main and before any other thread runs, so a static is reset
// whether or not anything used it yet, and no first use has to remember to
// register. The libraries are static archives, which link a .cpp only when
// something uses a name it defines: so a static with a reset is defined in
// that .cpp (not `inline` in the header), and whatever uses the static links
// its reset with it. A static kept inside a function or a template (a
// bridge's slot) defines its ResetStatic as a static beside it.
//
// An object that lives for the whole program and owns state (a queue, a
// layer) registers its own handler with Loop::addResetHandler instead.
#include <functional>

namespace rt {

class ResetStatic {
public:
    explicit ResetStatic(std::function<void()> reset);
    ResetStatic(const ResetStatic&) = delete;
    ResetStatic& operator=(const ResetStatic&) = delete;
};

}  // namespace rt
