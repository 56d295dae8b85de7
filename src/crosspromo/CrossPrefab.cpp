/*
 * Runs the promotion widget from opening to closing. Init picks a layout, collects the games,
 * builds the icons, starts a random game that has both a video and frames, and begins the
 * countdown. A game's index in packageNeeds is the shared key for crossGifItems, ImageDic and the
 * cache folders, so that list must keep its order once icons exist. Icon taps go through
 * ShowVideo, and the download button acts on videoSetNum, which SetVideo keeps. Update moves
 * CanCountDown from 0 to 1, and until then ClosePrefab does nothing.
 */
#include "src/crosspromo/CrossPrefab.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/CanvasScaler.h"
#include "src/crosspromo/CrossDownManager.h"
#include "src/crosspromo/CrossGameDefines.h"
#include "src/crosspromo/CrossMedia.h"
#include "src/crosspromo/CrossSaveData.h"

namespace reef {

namespace fs = std::filesystem;

// Binds the references of both layouts by name. The members for the chosen layout are left out
// because UseLayout fills them at run time.
void CrossPrefab::Reflect(engine::TypeBuilder<CrossPrefab>& t) {
    t.Field("VerticalPrefab", &CrossPrefab::VerticalPrefab)
        .Field("HorizontalPrefab", &CrossPrefab::HorizontalPrefab)
        .Field("VerVideo", &CrossPrefab::VerVideo)
        .Field("HorVideo", &CrossPrefab::HorVideo)
        .Field("VerVideoMask", &CrossPrefab::VerVideoMask)
        .Field("HorVideoMask", &CrossPrefab::HorVideoMask)
        .Field("Image_VerCountDown", &CrossPrefab::Image_VerCountDown)
        .Field("Image_HorCountDown", &CrossPrefab::Image_HorCountDown)
        .Field("Text_VerCountDown", &CrossPrefab::Text_VerCountDown)
        .Field("Text_HorCountDown", &CrossPrefab::Text_HorCountDown)
        .Field("btn_VerClose", &CrossPrefab::btn_VerClose)
        .Field("btn_HorClose", &CrossPrefab::btn_HorClose)
        .Field("VerContent", &CrossPrefab::VerContent)
        .Field("HorContent", &CrossPrefab::HorContent)
        .Field("text_VerTitle", &CrossPrefab::text_VerTitle)
        .Field("text_HorTitle", &CrossPrefab::text_HorTitle)
        .Field("btn_VerDownload", &CrossPrefab::btn_VerDownload)
        .Field("btn_HorDownload", &CrossPrefab::btn_HorDownload);
}

// Copies one layout's references into the common members, so the rest of the class needs no
// orientation checks when it touches a widget. It must run before anything reads Prefab, Content
// or the buttons.
void CrossPrefab::UseLayout(CrossScreenEnum screen) {
    const bool horizontal = screen == CrossScreenEnum::Horizontal;
    Prefab = horizontal ? HorizontalPrefab : VerticalPrefab;
    Video = horizontal ? HorVideo : VerVideo;
    VideoMask = horizontal ? HorVideoMask : VerVideoMask;
    Image_CountDown = horizontal ? Image_HorCountDown : Image_VerCountDown;
    Text_CountDown = horizontal ? Text_HorCountDown : Text_VerCountDown;
    btn_Close = horizontal ? btn_HorClose : btn_VerClose;
    Content = horizontal ? HorContent : VerContent;
    text_Title = horizontal ? text_HorTitle : text_VerTitle;
    btn_Download = horizontal ? btn_HorDownload : btn_VerDownload;
    // The other layout stays hidden for the widget's life.
    if (engine::GameObject* other = (horizontal ? VerticalPrefab : HorizontalPrefab).get()) {
        other->SetActive(false);
    }
}

// The order of steps matters: the orientation is set before FitScreen and UseLayout read it, and
// the icons are made before the search for games to show. A second call would add the button
// listeners again.
void CrossPrefab::Init(CrossCampaign cross) {
    // Keeps the widget alive when another scene loads while it is open.
    world().DontDestroyOnLoad(gameObject());
    crossCampaign = cross;

    // A square screen counts as horizontal.
    const engine::Screen& screen = world().screen();
    crossScreenEnum = screen.width >= screen.height ? CrossScreenEnum::Horizontal : CrossScreenEnum::Vertical;
    FitScreen();
    UseLayout(crossScreenEnum);
    // Shown before the icons are made: their animations run only in an active layout.
    if (Prefab) {
        Prefab->SetActive(true);
    }

    // The package name has to be known before the list is built, since PromotedGames uses it to
    // leave the app itself out. A name or list that is already set is kept.
    CrossDownManager* manager = CrossDownManager::Instance();
    if (PackageName.empty() && manager != nullptr) {
        PackageName = manager->PackageName();
    }
    if (packageNeeds.empty()) {
        if (const auto& stored = CrossSaveData::Instance().packageNeeds) {
            packageNeeds = PromotedGames(*stored, PackageName);
        }
    }

    if (btn_Download) {
        btn_Download->onClick.AddListener([this] { DownloadUrl(); });
    }
    if (btn_Close) {
        btn_Close->onClick.AddListener([this] { ClosePrefab(); });
        // Hidden until Update sees the countdown run out.
        btn_Close->gameObject()->SetActive(false);
    }
    // A missing template is not fatal. ShowGifItem still loads the frames, so a game can be picked
    // and its video played without icons.
    gifitem = world().resources() != nullptr ? world().resources()->LoadPrefab(kItemTemplate) : nullptr;
    if (gifitem == nullptr) {
        engine::log::Error("cross-promotion widget: the icon template {} is missing; no icons are shown",
                           kItemTemplate);
    }
    ShowGifItem();

    // Relies on ShowGifItem having filled ImageDic. The contains test comes first because
    // operator[] would add an empty entry for a game whose images are not unpacked yet.
    for (int i = 0; i < static_cast<int>(packageNeeds.size()); ++i) {
        if (!CrossMedia::ListFiles(Folder(true, i), CrossMedia::Kind::Video).empty() &&
            ImageDic.contains(i) && !ImageDic[i].empty()) {
            showable_.push_back(i);
        }
    }
    if (showable_.empty()) {
        engine::log::Warning("cross-promotion widget: no game has both a video and an icon; nothing to show");
    } else {
        const int pick =
            showable_[static_cast<size_t>(world().random().Range(0, static_cast<int>(showable_.size())))];
        ShowVideo(pick);
    }
    StartCountDown();
}

// An index outside the list gives an empty path, for which ListFiles returns no files.
fs::path CrossPrefab::Folder(bool video, int n) const {
    if (n < 0 || n >= static_cast<int>(packageNeeds.size())) {
        return {};
    }
    return CrossGameDefines::CacheFolder(world().Service<engine::Environment>().paths.persistentData, video,
                                         packageNeeds[static_cast<size_t>(n)].game_name);
}

// Adds icons for the games from CloneNum up to the number of unpacked image archives, capped by
// the list: with 5 unpacked and 3 games it stops after index 2. CloneNum grows with each game, so
// a later call would handle just the new ones.
void CrossPrefab::ShowGifItem() {
    const int unpacked =
        std::min(CrossSaveData::Instance().ZipGifUnpackNum, static_cast<int>(packageNeeds.size()));
    for (int index = CloneNum; index < unpacked; ++index) {
        engine::GameObject* copy =
            gifitem != nullptr && Content ? world().Instantiate(gifitem, Content.get()) : nullptr;
        CrossGifItem* item = copy != nullptr ? copy->GetComponent<CrossGifItem>() : nullptr;
        // An entry is added even when the icon could not be made; otherwise later icons would no
        // longer sit at their game's index.
        crossGifItems.emplace_back(item);
        ++CloneNum;
        // The reference, and the pointer handed to Animate below, stay valid while later games are
        // added, because a std::map does not move its elements.
        auto& frames = ImageDic[index];
        const auto files = CrossMedia::ListFiles(Folder(false, index), CrossMedia::Kind::Image);
        // Exact text: tools and people search the log for it.
        engine::log::Info("{}  files 长度", files.size());
        for (const fs::path& file : files) {
            // An image that fails to load is skipped, so frames can hold fewer entries than there
            // are files.
            if (auto image = engine::LoadImageFile(file)) {
                frames.push_back(std::make_shared<engine::UiImage>(std::move(*image)));
            }
        }
        if (item == nullptr) {
            continue;
        }
        // "GifItem0", "GifItem1" …: scripts and tests tap an icon by its game's index.
        copy->SetName("GifItem" + std::to_string(index));
        // A game without frames keeps no visible slot: there is nothing to tap.
        copy->SetActive(!frames.empty());
        // An inactive button marks an icon that is not set up yet; one that is already active gets
        // no second listener.
        if (engine::Button* button = item->MyButton();
            button != nullptr && !button->gameObject()->activeSelf()) {
            item->GifInit(packageNeeds[static_cast<size_t>(index)]);
            button->onClick.AddListener([this, index] { ShowVideo(index); });
        }
        if (engine::GameObject* marker = item->MySelect()) {
            marker->SetActive(false);
        }
        item->Animate(&frames);
    }
}

void CrossPrefab::ShowVideo(int n) {
    SetVideo(n);
    SetSelect(n);
}

void CrossPrefab::ClickGif(int n) {
    ShowVideo(n);
}

// Switches the video and title to game n. Asking for the current game again returns early, so its
// video does not restart.
void CrossPrefab::SetVideo(int n) {
    if (n == videoSetNum || n < 0 || n >= static_cast<int>(packageNeeds.size())) {
        return;
    }
    const auto files = CrossMedia::ListFiles(Folder(true, n), CrossMedia::Kind::Video);
    // Exact text: tools and people search the log for it.
    engine::log::Info("{}  files 长度", files.size());
    if (files.empty()) {
        engine::log::Warning("cross-promotion widget: game {} (\"{}\") has no video; it is not shown", n,
                             packageNeeds[static_cast<size_t>(n)].game_name);
        return;
    }
    // Set after the check for files: a game without a video leaves the previous one as the target
    // of the download button.
    videoSetNum = n;
    if (text_Title) {
        text_Title->SetText(packageNeeds[static_cast<size_t>(n)].game_name);
    }
    // With several videos in the folder, each switch to the game picks one at random.
    const fs::path& file =
        files[static_cast<size_t>(world().random().Range(0, static_cast<int>(files.size())))];
    if (!Video) {
        return;
    }
    Video->url = file.string();
    const bool playing = Video->Play();
    // The cover stays over a video that cannot be played.
    if (VideoMask) {
        VideoMask->SetActive(!playing);
    }
}

// Moves the single visible marker. LastSelect remembers which one is on, so just that one has to
// be turned off.
void CrossPrefab::SetSelect(int n) {
    if (n < 0 || n >= static_cast<int>(crossGifItems.size()) || !crossGifItems[static_cast<size_t>(n)]) {
        return;
    }
    engine::GameObject* marker = crossGifItems[static_cast<size_t>(n)]->MySelect();
    if (marker == nullptr || LastSelect.get() == marker) {
        return;
    }
    if (LastSelect) {
        LastSelect->SetActive(false);
    }
    LastSelect = marker;
    marker->SetActive(true);
}

void CrossPrefab::StartCountDown() {
    // CountDownTime keeps the full length as the divisor for the ring, while ReduceTime runs down
    // from it.
    CountDownTime = ReduceTime =
        crossCampaign == CrossCampaign::reward ? kRewardSeconds : kInterstitialSeconds;
    if (Text_CountDown) {
        Text_CountDown->SetText(std::to_string(static_cast<int>(CountDownTime)));
    }
    if (Image_CountDown) {
        Image_CountDown->SetFillAmount(1);
        Image_CountDown->gameObject()->SetActive(true);
    }
    // Lets Update count. Before this the value is -1, and Update does no more than fit the screen.
    CanCountDown = 0;
}

void CrossPrefab::FitScreen() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    const engine::Screen& screen = world().screen();
    // The size last fitted is remembered, so the call made each frame costs little until the
    // window changes.
    if (scaler == nullptr || (screen.width == fittedWidth_ && screen.height == fittedHeight_)) {
        return;
    }
    fittedWidth_ = screen.width;
    fittedHeight_ = screen.height;
    // Uses the orientation Init chose. A window turned from wide to tall keeps its layout and is
    // only scaled anew.
    const bool horizontal = crossScreenEnum == CrossScreenEnum::Horizontal;
    scaler->referenceResolution = horizontal ? glm::vec2(1280, 720) : glm::vec2(720, 1280);
    // The side that keeps the whole layout on screen: the height on a screen wider than the
    // layout, the width on a narrower one (a 4:3 window, a square).
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(std::max(1, screen.height));
    const float layoutAspect = scaler->referenceResolution.x / scaler->referenceResolution.y;
    // On a screen of the layout's own shape either fits: landscape goes by height, portrait by width.
    const bool exact = std::abs(aspect - layoutAspect) < 1e-3f;
    // Examples: 1920x1080 has the landscape layout's ratio of 1.778 and gives 1; 1024x768 has
    // 1.333, which is narrower, and gives 0; a portrait 1200x1600 has 0.75 against 0.5625 and
    // gives 1.
    scaler->matchWidthOrHeight = exact ? (horizontal ? 1.0f : 0.0f) : aspect > layoutAspect ? 1.0f : 0.0f;
}

void CrossPrefab::Update() {
    // A window can change shape while the widget is up.
    FitScreen();
    if (CanCountDown != 0) {
        return;
    }
    // Unscaled time keeps the countdown going when the game's time scale is zero.
    ReduceTime -= static_cast<float>(time().unscaledDeltaTime);
    if (Text_CountDown) {
        // Rounded to the nearest second: 4.6 left shows "5" and 4.4 shows "4". The limit at 0
        // keeps the last frame from showing a negative number.
        Text_CountDown->SetText(std::to_string(static_cast<int>(std::lround(std::max(0.0f, ReduceTime)))));
    }
    if (Image_CountDown) {
        Image_CountDown->SetFillAmount(std::clamp(ReduceTime / CountDownTime, 0.0f, 1.0f));
    }
    // Runs once, since CanCountDown becomes 1 here and the check above then returns early.
    if (ReduceTime < 0) {
        if (Image_CountDown) {
            Image_CountDown->gameObject()->SetActive(false);
        }
        if (btn_Close) {
            btn_Close->gameObject()->SetActive(true);
        }
        CanCountDown = 1;
        CanGetCallBack = true;
    }
}

void CrossPrefab::ClosePrefab() {
    if (CanCountDown != 1) {
        return;  // the close button is not up yet
    }
    if (CanGetCallBack) {
        // Cleared before the event runs, so a second close before the object is gone cannot report
        // completion twice.
        CanGetCallBack = false;
        if (crossCampaign == CrossCampaign::interstitial) {
            InterstitialComplete();
        } else {
            RewardComplete();
        }
    }
    world().Destroy(gameObject());
}

void CrossPrefab::InterstitialComplete() {
    completed.Invoke(CrossCampaign::interstitial);
}

void CrossPrefab::RewardComplete() {
    completed.Invoke(CrossCampaign::reward);
}

// Acts on the game whose video was set last; with none set, videoSetNum is -1 and nothing happens.
void CrossPrefab::DownloadUrl() {
    if (videoSetNum < 0 || videoSetNum >= static_cast<int>(packageNeeds.size())) {
        return;
    }
    const CrossPackageNeed& game = packageNeeds[static_cast<size_t>(videoSetNum)];
    CrossDownManager* manager = CrossDownManager::Instance();
    if (manager == nullptr) {
        engine::log::Error("cross-promotion widget: no download manager to report the click to");
        return;
    }
    // The click is reported before the address is looked up, so it counts even when there is no
    // store page to open.
    manager->SendDownGame(game.adjust_name, crossCampaign);
    const std::string url = manager->StoreUrl(game.package_name);
    if (!url.empty()) {
        world().Service<engine::UrlOpener>().Open(url);
    }
}

}  // namespace reef
