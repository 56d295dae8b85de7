#pragma once
// One row of the sell screen: a species kept in the bowl, how many, what each
// earns an hour and sells for, and a picture of it from a small stage of its
// own far below the sea.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/data/MyEnemyData.h"

namespace reef {

class FishBowlManager;

class FishBowlManagerBody : public engine::Component {
public:
    static constexpr int kPictureWidth = 300;
    static constexpr int kPictureHeight = 150;
    // Where the rows' stages stand: one every kStageSpacing units along x, deep below every stage.
    static constexpr float kStageSpacing = 20.0f;
    static constexpr float kStageDepth = -4000.0f;

    int id = 0;  // row number, from 1
    int fishid = 0;
    engine::Ref<engine::Text> numbertext;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::Text> shopmoney;
    engine::Ref<engine::Text> nametext;
    engine::Ref<engine::Button> shop;
    engine::Ref<FishBowlManager> manager;
    int number = 0;
    engine::Ref<engine::RawImage> modelimg;
    MyEnemyData fishdata;
    engine::Ref<engine::GameObject> showmodel;  // the stage template
    std::string texture;
    std::string anmController = "Animators/SeaCreature";
    engine::Ref<engine::GameObject> lastobj;  // this row's stage
    engine::Ref<engine::GameObject> fishmode;

    // Fills a new row for species `fishid`; false (logged) when the table has no such species.
    bool setdata(int row, int species, FishBowlManager* owner);
    // Sells one fish of this species: the oldest one kept.
    void shopfish();
    void RenewCount();

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<FishBowlManagerBody>& type);

private:
    void BuildStage();
};

}  // namespace reef
