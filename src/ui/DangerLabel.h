#pragma once
// The target readout's danger label: the creature's danger number as a word and a
// colour.

namespace engine {
class Text;
}

namespace reef {

// Above 50 high, above 0 low, 0 none; a negative number hides the label's text.
void ShowDanger(engine::Text& label, int hitnum);

}  // namespace reef
