/*
 * Declares the vibrator tool: a single pulse (50 ms by default), a repeating pattern, and cancel,
 * each as one native call.
 */
#pragma once
// The toolkit's the vibrator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class VibratorCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "VibratorCont"; }

    void vibrate(uint32_t ms = 50);
    void vibrateRepeat(const std::vector<int32_t>& pattern, int32_t repeat = -1);
    void vibrateCancel();
};

}  // namespace marbek::toolkit
