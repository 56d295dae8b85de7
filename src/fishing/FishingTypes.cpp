/*
 * Binds the names used in prefab documents to component classes. The string is the key a document
 * is matched by, so renaming a class must leave its string alone or existing documents no longer
 * find it.
 */
#include "src/fishing/FishingTypes.h"

#include "src/fishing/Bait.h"
#include "src/fishing/BirdBase.h"
#include "src/fishing/Bird_box.h"
#include "src/fishing/FishManager.h"
#include "src/fishing/FishModel.h"
#include "src/fishing/Fish_Eel.h"
#include "src/fishing/Fish_Jellyfish.h"
#include "src/fishing/Fish_Nautilus.h"
#include "src/fishing/Fish_OceanSunfish.h"
#include "src/fishing/Fish_Puffer.h"
#include "src/fishing/Fish_SeaTurtle.h"
#include "src/fishing/Fish_Squid.h"
#include "src/fishing/Flower_size.h"
#include "src/fishing/huang.h"

namespace reef {

// Add is instantiated with the class itself, so a new species needs its header included above as
// well as a line here.
void RegisterFishingTypes(engine::ComponentRegistry& registry) {
    registry.Add<BirdBase>("BirdBase");
    registry.Add<Fish_Eel>("Fish_Eel");
    registry.Add<Fish_Jellyfish>("Fish_Jellyfish");
    registry.Add<Fish_Nautilus>("Fish_Nautilus");
    registry.Add<Fish_OceanSunfish>("Fish_OceanSunfish");
    registry.Add<Fish_Puffer>("Fish_Puffer");
    registry.Add<Fish_SeaTurtle>("Fish_SeaTurtle");
    registry.Add<Fish_Squid>("Fish_Squid");
    registry.Add<Bird_box>("Bird_box");
    registry.Add<FishManager>("FishManager");
    registry.Add<FishModel>("FishModel");
    registry.Add<Bait>("Bait");
    registry.Add<huang>("huang");
    registry.Add<Flower_size>("Flower_size");
}

}  // namespace reef
