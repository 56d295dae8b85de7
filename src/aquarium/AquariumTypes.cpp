/*
 * Adds the aquarium's components to the registry it is given, which the game's main registration
 * calls as one of its groups. Each class is paired with the string that scene and prefab documents
 * know it by, so the two may not drift apart.
 */
#include "src/aquarium/AquariumTypes.h"

#include "src/aquarium/BowlShell.h"
#include "src/aquarium/BowlWater.h"
#include "src/aquarium/CumulativeMoneyPanel.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/FishBowlManager.h"
#include "src/aquarium/FishBowlManagerBody.h"
#include "src/aquarium/HookPanel.h"
#include "src/aquarium/IllustratedPanel.h"
#include "src/aquarium/ShowNewFishPanel.h"
#include "src/aquarium/TrophyPanel_texture.h"
#include "src/aquarium/foodbasic.h"
#include "src/aquarium/show_fish.h"
#include "src/aquarium/showfishlist.h"
#include "src/aquarium/showfishtex.h"

namespace reef {

void RegisterAquariumTypes(engine::ComponentRegistry& registry) {
    registry.Add<FishBowl>("FishBowl");
    registry.Add<TrophyPanel_texture>("TrophyPanel_texture");
    registry.Add<show_fish>("show_fish");
    registry.Add<foodbasic>("foodbasic");
    registry.Add<BowlShell>("BowlShell");
    registry.Add<BowlWater>("BowlWater");
    // Three near-identical names follow, and show_fish above is a fourth: they are separate types,
    // and the underscore alone tells show_fish from showfish in a document.
    registry.Add<showfishlist>("showfishlist");
    registry.Add<showfish>("showfish");
    registry.Add<showfishtex>("showfishtex");
    registry.Add<CumulativeMoneyPanel>("CumulativeMoneyPanel");
    registry.Add<FishBowlManager>("FishBowlManager");
    registry.Add<FishBowlManagerBody>("FishBowlManagerBody");
    registry.Add<ShowNewFishPanel>("ShowNewFishPanel");
    registry.Add<IllustratedPanel>("IllustratedPanel");
    registry.Add<HookPanel>("HookPanel");
}

}  // namespace reef
