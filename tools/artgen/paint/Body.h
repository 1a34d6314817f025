#pragma once
// The paper-doll figure and the geometry every garment is cut to. All
// coordinates are in the model clip's own space: a 400 x 800 box, the
// figure centred on x = 200, head top at y = 82, soles at y = 800.
#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace artgen {

using Pt = std::pair<double, double>;
using Poly = std::vector<Pt>;

namespace body {
inline constexpr double kCx = 200;
inline constexpr int kModelW = 400;
inline constexpr int kModelH = 820;
inline constexpr double kHeadTop = 82, kChin = 208, kHeadHalf = 54;
inline constexpr double kNeckY = 228, kShoulderY = 246, kArmpitY = 278;
inline constexpr double kWaistY = 365, kHipY = 440, kCrotchY = 470;
inline constexpr double kKneeY = 615, kAnkleY = 760, kSoleY = 800;
inline constexpr double kWristY = 502;
inline constexpr uint32_t kSkin = 0xffe4d4, kSkinShade = 0xf2c3ad, kSkinLine = 0xd99f88;

// Half width of the torso at a height (shoulders to crotch).
double torsoHalf(double y);
// The right arm's outer and inner edges from shoulder to wrist (mirror with mirrorX).
const Poly& armOuter();
const Poly& armInner();
// The right leg's outer and inner edges from hip to ankle.
const Poly& legOuter();
const Poly& legInner();
// A point along an edge polyline at a height (linear in between).
double xAt(const Poly& edge, double y);
Pt handCentre(bool right);
Pt footCentre(bool right);
}  // namespace body

Poly mirrorX(const Poly& p);

// Smooth closed or open path through points (Catmull-Rom as Bezier curves).
void smoothPath(cairo_t* cr, const Poly& pts, bool closed, double tension = 0.5);
void polyPath(cairo_t* cr, const Poly& pts, bool closed = true);

// The figure: skin, face and modest underwear.
void paintBody(cairo_t* cr);
// A bare head and shoulders (for the hair icons).
void paintBust(cairo_t* cr, double alpha);

}  // namespace artgen
