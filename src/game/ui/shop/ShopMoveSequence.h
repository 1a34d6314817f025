#pragma once
// The shop's move sequences: a list of buttons or cells set off one a frame,
// in list order, each by the kind of move the sequence was started with.
//
// The sequence keeps its own copy of the list it was given, so a page that
// empties or reverses its list of cells while the sequence runs cannot make
// it reach past its end. A sequence started while another runs replaces it;
// the replaced one's completion is never called. A sequence over no objects
// ends at once, inside initMove, and calls its completion there.
#include <cstdint>
#include <functional>
#include <vector>

#include "rt/core/Function.h"
#include "rt/display/DisplayObject.h"

namespace marbek {

class ShopMoveSequence {
public:
    // Kinds of move.
    static constexpr int IN_FROM_RIGHT = 1;
    static constexpr int OUT_TO_LEFT = 2;
    static constexpr int IN_FROM_LEFT = 3;
    static constexpr int OUT_TO_RIGHT = 4;

    using Starter = std::function<void(const rt::DisplayObjectPtr& o, int kind)>;

    void initMove(int t_type, std::vector<rt::DisplayObjectPtr> t_list, rt::FunctionPtr t_onComplete = nullptr);

    // One frame: hands the next object to `start` with the sequence's kind;
    // right after the last one has been started the sequence ends (running()
    // false, kind and index 0, the list dropped) and its completion is called
    // without arguments. Does nothing while no sequence runs.
    void move(const Starter& start);

    bool running() const { return _moveOff; }
    int type() const { return _moveType; }
    int index() const { return _moveIndex; }
    size_t size() const { return _moveList.size(); }

private:
    void finish();

    std::vector<rt::DisplayObjectPtr> _moveList;
    bool _moveOff = false;
    int _moveType = 0;
    int _moveIndex = 0;
    // Kept after the end until the next initMove, as the sequence's last state.
    rt::FunctionPtr _moveOnComplete;
    // Tells a sequence apart from the one that replaced it while a starter or
    // completion of the old one was still running.
    uint64_t _generation = 0;
};

}  // namespace marbek
