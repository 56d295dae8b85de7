#pragma once
// Draws the balance report as a PNG: the win rate of each stage for each
// policy as a line, over a grid of stages and percent, with the saver's
// target curve and the stages where creatures' health triples. Drawn on the
// CPU with the game's own font (FreeType) and written through the renderer's
// PNG writer, so it needs no window.

#include <filesystem>
#include <vector>

#include "app/balance/BalanceRunner.h"

namespace reef::app {

// False (logged) when the picture cannot be written.
bool DrawBalanceChart(const std::filesystem::path& file, const std::vector<StageSummary>& summaries);

}  // namespace reef::app
