/*
 * Runs one row of the sell screen, from its texts and live picture to the sale itself. setdata()
 * must come first: it copies the species' table entry, whose price is both shown and paid, and has
 * BuildStage() set up a model that a camera renders into the row's own texture. A sale takes one
 * fish from the save, pays, tells the bowl, and then either rewrites the count or has the manager
 * drop the row.
 */
#include "src/aquarium/FishBowlManagerBody.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/aquarium/AquariumLayers.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/FishBowlManager.h"
#include "src/aquarium/SpeciesPages.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/fishing/FishManager.h"
#include "src/game/GameManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/ui/BindClick.h"
#include "src/ui/ModelStage.h"

namespace reef {

namespace {

constexpr glm::vec3 kModelPosition{0.0f, 0.619f, -1.717f};
constexpr glm::vec3 kModelRotation{0.0f, -90.0f, 0.0f};
constexpr int kSaleCoins = 2;

}  // namespace

void FishBowlManagerBody::Reflect(engine::TypeBuilder<FishBowlManagerBody>& t) {
    t.Field("id", &FishBowlManagerBody::id)
        .Field("fishid", &FishBowlManagerBody::fishid)
        .Field("numbertext", &FishBowlManagerBody::numbertext)
        .Field("money", &FishBowlManagerBody::money)
        .Field("shopmoney", &FishBowlManagerBody::shopmoney)
        .Field("nametext", &FishBowlManagerBody::nametext)
        .Field("shop", &FishBowlManagerBody::shop)
        .Field("modelimg", &FishBowlManagerBody::modelimg)
        .Field("showmodel", &FishBowlManagerBody::showmodel)
        .Field("anmController", &FishBowlManagerBody::anmController);
}

void FishBowlManagerBody::Awake() {
    BindClick(shop.get(), this, &FishBowlManagerBody::shopfish);
}

bool FishBowlManagerBody::setdata(int row, int species, FishBowlManager* owner) {
    // Looked up before anything is written, so a refusal leaves the row untouched and no stage
    // behind.
    const MyEnemyData* data = MyData::GetEnemyDataByID(species);
    if (data == nullptr) {
        engine::log::Error(
            "sell screen: a kept fish is of species {}, which the creature table does not have", species);
        return false;
    }
    // The number has to be in place before BuildStage(), which takes the stage's position and the
    // texture's name from it.
    id = row;
    fishid = species;
    manager = owner;
    fishdata = *data;
    number = 1;
    if (engine::Text* label = money.get()) {
        // The sell screen's own wording.
        label->SetText(DataManager::Instance()->GetLocalName(
            "收益： {}/小时",
            fmt::format("{}", static_cast<float>(GameManager::GetFishBowlAddMoney_add(species)))));
    }
    if (engine::Text* label = shopmoney.get()) {
        label->SetText(std::to_string(data->money));
    }
    if (engine::Text* label = nametext.get()) {
        label->SetText(SpeciesPages::SpeciesName(*data, SaveData::Instance().language));
    }
    BuildStage();
    RenewCount();
    return true;
}

void FishBowlManagerBody::BuildStage() {
    engine::GameObject* templ = showmodel.get();
    if (templ == nullptr) {
        engine::log::Warning("sell screen row {}: no model stage template, the row shows no picture", id);
        return;
    }
    // In the world, not under the canvas, so the stage keeps its own scale.
    engine::GameObject* stage = world().Instantiate(templ);
    if (stage == nullptr) {
        return;  // the copy was refused; the engine said why
    }
    // Row 1 stands at x 20 and row 3 at x 60, both at y -4000. Two rows with the same number would
    // share both the place and the texture.
    stage->transform()->SetPosition(glm::vec3(static_cast<float>(id) * kStageSpacing, kStageDepth, 0.0f));
    stage->SetActive(true);
    // The stage is no child of the row and is kept through scene loads, so OnDestroy() has to
    // remove it by way of lastobj.
    world().DontDestroyOnLoad(stage);
    lastobj = stage;
    texture = "FishBowlRow" + std::to_string(id);
    if (stage->transform()->childCount() > 0) {
        if (auto* camera = stage->transform()->GetChild(0)->gameObject()->GetComponent<engine::Camera>()) {
            camera->targetTexture = texture;
            camera->targetSize = {kPictureWidth, kPictureHeight};
        }
    }
    if (engine::RawImage* picture = modelimg.get()) {
        // Camera and picture meet through the texture name: the camera draws into it, and the
        // image asks the renderer for its id, or takes 0 when there is no renderer.
        engine::Renderer* renderer = world().FindService<engine::Renderer>();
        picture->renderTexture = renderer != nullptr ? renderer->RenderTextureId(texture) : 0;
    }
    engine::GameObject* holder = world().CreateGameObject("fishmode", stage->transform());
    holder->transform()->SetLocalPosition(kModelPosition);
    holder->transform()->SetEulerAngles(kModelRotation);
    fishmode = holder;
    FishManager::Instance()->addfish(fishdata, holder->transform(), anmController);
    // Comes after addfish(), because the recursion reaches only what already hangs under the
    // holder.
    SetLayerRecursively(*holder, stage->layer());
    if (stage->transform()->childCount() > 0) {
        if (auto* camera = stage->transform()->GetChild(0)->gameObject()->GetComponent<engine::Camera>()) {
            FrameModel(*camera, *holder, camera->transform()->position());
        }
    }
}

void FishBowlManagerBody::RenewCount() {
    if (engine::Text* label = numbertext.get()) {
        label->SetText(DataManager::Instance()->GetLocalName("拥有X{}", number));
    }
}

void FishBowlManagerBody::shopfish() {
    SaveData& save = SaveData::Instance();
    // The first match counts as the oldest, so fishlist has to stay in the order the fish were
    // kept.
    auto oldest = std::find_if(save.fishlist.begin(), save.fishlist.end(),
                               [this](const SaveFishData& f) { return f.fishid == fishid; });
    if (oldest == save.fishlist.end()) {
        // Sold already (another row, another screen): nothing to sell.
        engine::log::Warning("sell screen row {}: no fish of species {} is kept any more", id, fishid);
        number = 0;
    } else {
        AudioManager::Instance()->PlaySound(AudioType::获得钱);
        // Read before erase(), which invalidates the iterator; the bowl is told which fish to
        // delete by this number.
        const int serial = oldest->id;
        save.fishlist.erase(oldest);
        save.MarkChanged();
        Port<IMainMenu>(world()).AddMoney(fishdata.money, kSaleCoins);
        if (FishBowl* bowl = FishBowl::Instance()) {
            bowl->deletefish(serial);
        }
        number -= 1;
    }
    FishBowlManager* owner = manager.get();
    // With two fish kept, a sale leaves 1 and only the label changes; the next leaves 0 and the
    // row goes. A row whose fish were already gone also arrives here with 0, and nothing was paid.
    if (number <= 0) {
        if (owner != nullptr) {
            owner->RemoveRow(this);
        }
    } else {
        RenewCount();
    }
    // Follows RemoveRow(), so the empty hint is decided on the list without this row.
    if (owner != nullptr) {
        owner->RefreshTitle();
    }
}

void FishBowlManagerBody::OnDestroy() {
    if (engine::GameObject* stage = lastobj.get()) {
        world().Destroy(stage);
    }
}

}  // namespace reef
