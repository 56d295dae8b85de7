#pragma once
// What the collection (IllustratedPanel) and the catalogue page (HookPanel)
// share: one page per species of the creature table, turned with wrap-around
// at both ends, each showing the species' body turning on the menu's display
// stage (the showcase the species introduction uses).

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/data/MyEnemyData.h"
#include "src/ui/UIBase.h"

namespace reef {

class ShowEnemyModel;

class SpeciesPages : public UIBase {
public:
    // Degrees a second the body on the stage turns while a page is up.
    static constexpr float kTurnDegreesPerSecond = 30.0f;

    int index = 0;  // the species shown
    std::string anmController = "Animators/SeaCreature";
    engine::Ref<ShowEnemyModel> EnemyPrefabDisplay;
    engine::Ref<engine::GameObject> fishmode;  // the body shown
    engine::Ref<engine::RawImage> modelImage;  // where the stage's picture is shown
    engine::Ref<engine::Text> pageText;        // "3/29"

    // Pages: the species ids 0 .. rows - 1 of the table.
    static int Pages();
    // `index` moved by `step` pages, wrapping past either end.
    static int Wrap(int index, int step, int pages);
    // The species' name in the player's language: the English name for English,
    // the name after the row's backslash for Chinese (the table has no other).
    static std::string SpeciesName(const MyEnemyData& row, int language);

    void ToLeft();
    void ToRight();
    // Shows species `id`: its texts and its body. A page with no row is left empty.
    virtual void ShowSpecies(int id) = 0;

    void Update() override;

    static void Reflect(engine::TypeBuilder<SpeciesPages>& type);

protected:
    // The display stage, made on first use.
    ShowEnemyModel* Stage();
    void ShowStage();
    void HideStage();
    // Builds species `row` on the stage; the body, or null.
    engine::GameObject* BuildModel(const MyEnemyData& row);
    void ShowPageNumber(int id);
    bool StageShown() const;
    // Sets a text the template may lack.
    static void SetText(engine::Text* label, const std::string& value);

private:
    void Turn(int step);
};

}  // namespace reef
