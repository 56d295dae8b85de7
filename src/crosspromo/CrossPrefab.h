#pragma once
// The promotion widget (template "Cross/CrossCanvas"): a full-screen canvas
// that plays a promoted game's video, shows a strip of animated icons (one a
// game) to switch games, and a download button that reports the click and
// opens the game's store page. A countdown ring holds the close button back
// (25 s as a "reward" placement, 5 s as an "interstitial"). The template holds
// one layout per screen orientation; Init picks one. Only games with a video
// and an icon are offered.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/video/VideoPlayer.h"
#include "src/crosspromo/CrossEnums.h"
#include "src/crosspromo/CrossGifItem.h"
#include "src/crosspromo/CrossPackageNeed.h"

namespace reef {

class CrossPrefab : public engine::Component {
public:
    static constexpr const char* kTemplate = "Cross/CrossCanvas";
    static constexpr const char* kItemTemplate = "Cross/GifItem";
    // Seconds of wall time before the close button shows.
    static constexpr float kRewardSeconds = 25;
    static constexpr float kInterstitialSeconds = 5;

    // The two layouts, as the template sets them.
    engine::Ref<engine::GameObject> VerticalPrefab, HorizontalPrefab;
    engine::Ref<engine::VideoPlayer> VerVideo, HorVideo;
    engine::Ref<engine::GameObject> VerVideoMask, HorVideoMask;
    engine::Ref<engine::Image> Image_VerCountDown, Image_HorCountDown;
    engine::Ref<engine::Text> Text_VerCountDown, Text_HorCountDown;
    engine::Ref<engine::Button> btn_VerClose, btn_HorClose;
    engine::Ref<engine::RectTransform> VerContent, HorContent;
    engine::Ref<engine::Text> text_VerTitle, text_HorTitle;
    engine::Ref<engine::Button> btn_VerDownload, btn_HorDownload;

    // The chosen layout's widgets.
    engine::Ref<engine::GameObject> Prefab;
    engine::Ref<engine::VideoPlayer> Video;
    engine::Ref<engine::GameObject> VideoMask;
    engine::Ref<engine::Image> Image_CountDown;
    engine::Ref<engine::Text> Text_CountDown;
    engine::Ref<engine::Button> btn_Close;
    engine::Ref<engine::RectTransform> Content;
    engine::Ref<engine::Text> text_Title;
    engine::Ref<engine::Button> btn_Download;

    CrossScreenEnum crossScreenEnum = CrossScreenEnum::Horizontal;
    CrossCampaign crossCampaign = CrossCampaign::interstitial;
    int CloneNum = 0;
    std::vector<engine::Ref<CrossGifItem>> crossGifItems;
    std::vector<CrossPackageNeed> packageNeeds;
    // Game index → its icon's frames, loaded once and kept while the widget lives.
    std::map<int, std::vector<std::shared_ptr<engine::UiImage>>> ImageDic;
    std::string PackageName;
    engine::GameObject* gifitem = nullptr;  // the icon template, owned by the resources
    int videoSetNum = -1;
    int CanCountDown = -1;  // 0 while counting down, 1 once the close button shows
    float CountDownTime = 0;
    float ReduceTime = 0;
    engine::Ref<engine::GameObject> LastSelect;
    bool CanGetCallBack = false;

    // Runs when the widget closes after its countdown, with the placement it was opened as.
    engine::UiEvent<CrossCampaign> completed;

    // Called once, right after the widget was made from its template.
    void Init(CrossCampaign cross);
    void DownloadUrl();
    void ClosePrefab();
    // Selects game n: its video and its icon's marker.
    void ShowVideo(int n);
    void ClickGif(int n);
    // Allows the completion hook to run when the widget closes.
    void Complete() { CanGetCallBack = true; }
    void InterstitialComplete();
    void RewardComplete();

    // Games with a video and an icon, in list order (what the widget offers).
    const std::vector<int>& showable() const { return showable_; }

    void Update() override;

    static void Reflect(engine::TypeBuilder<CrossPrefab>& type);

private:
    void UseLayout(CrossScreenEnum screen);
    void FitScreen();
    void ShowGifItem();
    void SetVideo(int n);
    void SetSelect(int n);
    void StartCountDown();
    std::filesystem::path Folder(bool video, int n) const;

    std::vector<int> showable_;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

}  // namespace reef
