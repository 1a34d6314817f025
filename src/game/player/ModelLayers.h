#pragma once
// How the model clip shows one clothing type. A type is drawn either by one
// child clip "m_<type>" or, when it needs several layers (hair in front of
// and behind the face), by "m_<type>_1", "m_<type>_2", ... numbered without
// gaps. Frame 1 of each shows nothing; frame k shows the item whose record
// has frame k, and every layer of a type uses the same numbers.
#include <memory>
#include <string>
#include <vector>

#include "rt/display/MovieClip.h"

namespace marbek {

// The clips that draw clothing type t_type: "m_<type>" alone when the model
// has it, else the layers "m_<type>_1" ... up to the first missing number.
// Empty when the model draws nothing for the type.
std::vector<std::shared_ptr<rt::MovieClip>> typeClips(const rt::MovieClip& t_model, int t_type);

// Puts the item drawn at frame t_frame on (each clip stops on that frame), or
// takes it off when a clip already shows it (that clip goes back to frame 1).
// Each layer decides on its own current frame.
void toggleTypeFrame(const rt::MovieClip& t_model, int t_type, int t_frame);

}  // namespace marbek
