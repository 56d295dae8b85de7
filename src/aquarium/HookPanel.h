#pragma once
// The catalogue, home page 4: every species of the table by name, with its
// value, its description and its body turning on the menu's display stage.
// It opens on the first species; the menu tells it when its page is shown
// and left (ICatalogueViewer).

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/aquarium/SpeciesPages.h"
#include "src/data/ILocalisedLabel.h"
#include "src/ui/MenuHooks.h"

namespace reef {

class HookPanel : public SpeciesPages, public ICatalogueViewer, public ILocalisedLabel {
public:
    static constexpr int kNameFontSize = 60;
    // The bodies here shine more than in the collection.
    static constexpr float kGloss = 1.1f;

    engine::Ref<engine::Button> Button_Left;
    engine::Ref<engine::Button> Button_Right;
    engine::Ref<engine::Text> Text_Name;
    engine::Ref<engine::Text> Text_Money;
    engine::Ref<engine::Text> Text_Describe;
    engine::Ref<engine::Image> text_icon;  // not used
    // Back to the fish bowl's page.
    engine::Ref<engine::Button> back;

    void ShowSpecies(int id) override;
    // Its page was shown: the first species, and the stage.
    void Show();
    void CloseAll();
    void BackToBowl();

    // --- ICatalogueViewer ---
    void CloseAllParts() override { CloseAll(); }
    void ShowAllParts() override { Show(); }

    // A change of language writes the species' texts again.
    void SetLocalisedText(const std::string& text) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<HookPanel>& type);

private:
    bool PageShown() const;
    void ShowTexts(const MyEnemyData& row);
    // The page shown has a species to show on the stage.
    bool wantsStage_ = false;
};

}  // namespace reef
