#pragma once
// Text fields with real fonts: the measuring hook the display list asks for
// line layout, and the painting of a field (background, border, its lines,
// scrolled and clipped to the box). Both share one font layout per field and
// revision, so a field is shaped once however often it is measured and drawn.
#include <cairo.h>

#include <memory>

#include "FontLayout.h"
#include "rt/display/TextField.h"

namespace rt {

// The field's font layout for its current revision (made on first use).
std::shared_ptr<const FontLayout> fontLayoutOf(const TextField& field);

// The measuring hook: the field's lines and text size from its font layout.
TextLayout measureTextField(const TextField& field);

// Paints the field in its own space (the context's matrix maps it).
void paintTextField(cairo_t* cr, const TextField& field);

// A key that changes whenever what paintTextField draws changes.
uint64_t textFieldPaintKey(const TextField& field);

// The gutter between a field's box and its text, as text fields have.
constexpr double kTextGutter = 2;

}  // namespace rt
