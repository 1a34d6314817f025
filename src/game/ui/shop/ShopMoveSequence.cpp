#include "game/ui/shop/ShopMoveSequence.h"

namespace marbek {

void ShopMoveSequence::initMove(int t_type, std::vector<rt::DisplayObjectPtr> t_list, rt::FunctionPtr t_onComplete) {
    ++_generation;
    _moveOff = true;
    _moveType = t_type;
    _moveList = std::move(t_list);
    _moveOnComplete = std::move(t_onComplete);
    _moveIndex = 0;
    // Nothing to set off: the sequence has already started its last object.
    if (_moveList.empty()) finish();
}

void ShopMoveSequence::move(const Starter& start) {
    if (!_moveOff) return;
    if (_moveIndex >= static_cast<int>(_moveList.size())) {
        finish();
        return;
    }
    const uint64_t generation = _generation;
    rt::DisplayObjectPtr o = _moveList[static_cast<size_t>(_moveIndex)];
    if (o && start) start(o, _moveType);
    if (generation != _generation) return;  // the starter began another sequence
    ++_moveIndex;
    if (_moveIndex >= static_cast<int>(_moveList.size())) finish();
}

void ShopMoveSequence::finish() {
    _moveOff = false;
    _moveList.clear();
    _moveType = 0;
    _moveIndex = 0;
    // A copy: the completion may start the next sequence, which replaces the field.
    if (auto done = _moveOnComplete) done->call();
}

}  // namespace marbek
