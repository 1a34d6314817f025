#pragma once
// The per-frame contract of the managers' update lists: updateFrame() is called
// once a frame, from the last object that joined a list to the first.

namespace marbek {

class IUpdateFrame {
public:
    virtual ~IUpdateFrame() = default;
    virtual void updateFrame() = 0;
};

}  // namespace marbek
