/*
 * Keeps a pool of small render stations, each with a camera that draws one fish into its own named
 * texture. addfish wakes a sleeping station or copies the template, and the station then builds
 * the fish and frames its camera. Delete and delete_ put stations to sleep instead of destroying
 * them. A station's index is its slot in showlist, and sleeplist holds the indices that are free
 * for reuse.
 */
#include "src/aquarium/showfishlist.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/aquarium/AquariumLayers.h"
#include "src/data/MyData.h"
#include "src/fishing/FishManager.h"
#include "src/ui/ModelStage.h"

namespace reef {

void showfish::Reflect(engine::TypeBuilder<showfish>& type) {
    type.Field("index", &showfish::index)
        .Field("fishobj", &showfish::fishobj)
        .Field("fishposition", &showfish::fishposition)
        .Field("cam", &showfish::cam)
        .Field("anmmodel", &showfish::anmmodel)
        .Field("texture", &showfish::texture);
}

void showfish::start(int fishid) {
    showfishlist* list = showlist.get();
    // Counts on addfish having appended this station already: the first one sees a size of 1,
    // takes index 0 and draws into "FishStation0".
    index = list != nullptr ? static_cast<int>(list->showlist.size()) - 1 : 0;
    texture = "FishStation" + std::to_string(index);
    if (engine::Camera* camera = cam.get()) {
        camera->targetTexture = texture;
        camera->targetSize = {kTextureSize, kTextureSize};
    }
    changefish(fishid);
}

void showfish::changefish(int fishid) {
    gameObject()->SetActive(true);
    if (engine::GameObject* old = fishobj.get()) {
        world().Destroy(old);
        // Switched off as well as destroyed, so the old body is not in the picture beside the new
        // one.
        old->SetActive(false);
    }
    fishobj.reset();
    const MyEnemyData* row = MyData::GetEnemyDataByID(fishid);
    // The old body is already gone here, so an unknown species leaves the station awake but empty.
    if (row == nullptr) {
        engine::log::Error("fish station '{}': the creature table has no species {}, nothing shown", path(),
                           fishid);
        return;
    }
    data = *row;
    engine::Transform* at = fishposition.get() != nullptr ? fishposition.get() : transform();
    engine::GameObject* holder = world().CreateGameObject("fish", at);
    fishobj = holder;
    FishManager::Instance()->addfish(*row, holder->transform(), anmmodel);
    // Done after the body is built under the holder, so that its parts also get the station's
    // layer.
    SetLayerRecursively(*holder, gameObject()->layer());
    if (engine::Camera* camera = cam.get()) {
        // The camera's first local position is remembered once and restored before each framing.
        // Otherwise the framing of one fish would be the starting point for the next.
        if (!cameraHomeKnown_) {
            cameraHome_ = camera->transform()->localPosition();
            cameraHomeKnown_ = true;
        }
        camera->transform()->SetLocalPosition(cameraHome_);
        FrameModel(*camera, *holder, camera->transform()->position());
    }
}

void showfish::end() {
    if (showfishlist* list = showlist.get()) {
        // Going through the list also records the station as free; sleep alone would hide it
        // without making it available to addfish.
        list->Delete(index);
    } else {
        sleep();
    }
}

void showfish::weakup() {
    gameObject()->SetActive(true);
}

void showfish::sleep() {
    gameObject()->SetActive(false);
}

// --- the list ---

void showfishlist::Reflect(engine::TypeBuilder<showfishlist>& type) {
    type.Field("showmodel", &showfishlist::showmodel);
}

void showfishlist::Awake() {
    instance = this;
}

void showfishlist::OnDestroy() {
    // A newer list may have taken over as instance, and destroying an older one must not clear it.
    if (instance.get() == this) {
        instance.reset();
    }
}

showfish* showfishlist::addfish(int fishid) {
    // Takes the station that has slept longest. Indices whose station has died are dropped on the
    // way, and a new station is made once none is left.
    while (!sleeplist.empty()) {
        const int idx = sleeplist.front();
        sleeplist.erase(sleeplist.begin());
        showfish* station =
            idx >= 0 && idx < static_cast<int>(showlist.size()) ? showlist[idx].get() : nullptr;
        if (station != nullptr) {
            station->weakup();
            station->changefish(fishid);
            return station;
        }
    }
    engine::GameObject* templ = showmodel.get();
    if (templ == nullptr) {
        engine::log::Error("fish stations '{}': no station template (showmodel), no picture", path());
        return nullptr;
    }
    engine::GameObject* made = world().Instantiate(templ, transform());
    if (made == nullptr) {
        return nullptr;  // the copy was refused; the engine said why
    }
    // Counted before the append, so the first station stands at kSpacing - 1 and each later one
    // kSpacing further along x.
    const float n = static_cast<float>(showlist.size() + 1);
    made->transform()->SetLocalPosition(glm::vec3(n * kSpacing - 1.0f, 0.0f, 0.0f));
    made->SetActive(true);
    auto* station = made->GetComponent<showfish>();
    if (station == nullptr) {
        engine::log::Error("fish stations '{}': the station template has no showfish", path());
        // The copy is useless without its component, so it is removed rather than left in the
        // scene.
        world().Destroy(made);
        return nullptr;
    }
    // The back reference and the slot must both be set before start, which derives the index and
    // texture name from the list's size.
    station->showlist = this;
    showlist.emplace_back(station);
    station->start(fishid);
    return station;
}

void showfishlist::Delete(int id) {
    if (id < 0 || id >= static_cast<int>(showlist.size()) ||
        std::find(sleeplist.begin(), sleeplist.end(), id) != sleeplist.end()) {
        return;
    }
    if (showfish* station = showlist[static_cast<size_t>(id)].get()) {
        station->sleep();
    }
    sleeplist.push_back(id);
}

void showfishlist::delete_() {
    // Goes over every slot, awake or not; Delete skips those already asleep.
    for (int i = 0; i < static_cast<int>(showlist.size()); ++i) {
        Delete(i);
    }
}

}  // namespace reef
