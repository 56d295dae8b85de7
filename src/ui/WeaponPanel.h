#pragma once
// The weapon screen (home panel 2): a tab of guns and a tab of special
// ammunition, each a scrolling list of entries with a rendered preview; the
// selected entry's statistics, price or ad-unlock progress; buying with coins,
// equipping, and the notices that announce a weapon unlocked by watched ads.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/ILocalisedLabel.h"
#include "src/data/MyWeaponData.h"
#include "src/save/PList.h"
#include "src/ui/UIBase.h"
#include "src/ui/UITag.h"
#include "src/ui/taglist.h"

namespace reef {

class WeaponListBody;

class WeaponPanel : public UIBase, public ILocalisedLabel {
public:
    // Canvas units per entry, and the list's extra width beyond its entries.
    static constexpr float kEntryWidth = 200.0f;
    static constexpr float kListPadding = 21.0f;
    // The weapons every new save starts with.
    static constexpr int kStarterGun = 1;
    static constexpr int kStarterAmmo = 1001;
    // Where the preview stage is put, far from anything a scene camera can see.
    static constexpr float kPreviewStageDepth = -5000.0f;

    // The live weapon panel (empty when none).
    static inline engine::Ref<WeaponPanel> Instance;

    int nowid = 0;
    // The preview stage: one child per weapon, named after its model; each
    // child's first child is the camera that renders it into the texture of that name.
    engine::Ref<engine::Transform> WeaponContent;
    engine::Ref<engine::GameObject> shopObj;
    // Render textures by name, one per weapon model; filled from the preview stage when empty.
    std::vector<std::string> list_RenderWeapon;
    std::vector<engine::Ref<WeaponListBody>> weaponlist;
    engine::Ref<engine::RectTransform> listbox;
    engine::Ref<engine::Text> gundata;
    engine::Ref<engine::Text> gundata2;
    engine::Ref<engine::Text> gundata3;
    engine::Ref<engine::Text> gunmoney;
    engine::Ref<engine::RawImage> gunimage;
    engine::Ref<engine::Text> gunname;  // the selected weapon's name
    engine::Ref<engine::Button> buy;
    engine::Ref<engine::Button> usethis;
    engine::Ref<engine::GameObject> hasweapon;
    engine::Ref<UITag> tag1;
    engine::Ref<UITag> tag2;
    taglist tglist;
    int nowtag = 0;
    engine::Ref<engine::GameObject> AdGet;
    engine::Ref<engine::GameObject> AdNumObj;  // holds the radial progress image
    engine::Ref<engine::Text> Adnum;
    engine::Ref<engine::GameObject> MoneyGet;
    engine::Ref<engine::Button> GetNewAdWeapen;
    engine::Ref<engine::Button> GetNewAdWeapen2;
    int nowusingid = -1;
    MyWeaponData data;
    // Table index of the weapon unlocked last by ads; -1 before any.
    int newweapenid = -1;

    void Awake() override;
    // A change of language: the names in the list and the selected weapon's texts again.
    void SetLocalisedText(const std::string& text) override;
    void OnDestroy() override;

    // The owned list of the open tab: the guns on tab 0, the ammunition on tab 1.
    PList<int>& List_WeaponGot() const;

    void changetag(int id);
    void loaddata();
    void renewdata(int id);
    void buyweapon();
    void use();
    void getnewadweapen();
    void getnewadweapen2();
    void adend();
    void getweapon(int nowid);
    void changeweapon();
    void adcallbake();
    void showgetadweapen();
    void dele(engine::GameObject* button);
    void getnewadweapen_();
    void getnewadweapen2_();

    // Opens tab `index` of the tab group: its look, the other's, then changetag.
    void OpenTab(int index);
    // Gives a save without guns the starter gun and ammunition, equipped.
    static void GrantStarterWeapons();
    // "<color=#ABF359>label</color>:" followed by the number in general format.
    static std::string StatLine(const char* label, float value);
    static std::string StatLine(const char* label, int value);
    // The render texture named `model`, 0 when the list has none (or nothing renders).
    uint32_t PictureFor(const std::string& model);

    static void Reflect(engine::TypeBuilder<WeaponPanel>& t);

private:
    void OnWeaponGranted(int tableIndex);
    void PlacePreviewStage();
    WeaponListBody* Selected() const;

    bool deleSubscribed_ = false;
};

}  // namespace reef
