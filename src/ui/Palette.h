#pragma once
// The colours that carry meaning in a battle, in two palettes: the game's own, and the
// colour-blind-safe one (the `colourSafePalette` option). The safe one keeps to colours
// that stay apart under deuteranopia, protanopia and tritanopia (sky blue, yellow,
// orange, vermillion) and adds a cue that needs no colour at all: a brightness step
// where a health bar runs low, a thicker danger frame, a larger and lighter star for
// a reached mark.

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace reef::palette {

// The fill of a creature's health bar at `ratio` (0..1) of its hit points.
glm::vec4 HealthFill(engine::World& world, float ratio);

// The danger warning's frame round the screen, its tint over the view, and how thick its
// edges are against the template's.
glm::vec4 DangerFrame(engine::World& world);
glm::vec4 DangerTint(engine::World& world);
float DangerFrameThickness(engine::World& world);

// The target readout's danger word: 2 high, 1 low, 0 none.
glm::vec4 DangerWord(engine::World& world, int level);

// A goal mark on the score bar, reached or still ahead, and the reached star's size.
glm::vec4 StarMark(engine::World& world, bool reached);
float ReachedStarSize(engine::World& world);

}  // namespace reef::palette
