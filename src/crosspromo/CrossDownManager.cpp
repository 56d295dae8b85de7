/*
 * Fetches a list of promoted games and fills a local cache with their archives, videos first and
 * GIFs after them. OnEnable starts the coroutines; DelayStart leads to GetUrlAndDownLoadImage,
 * which repeats until MergeList accepts an answer and then sets the download chain and
 * UnpackRoutine going side by side. The two meet in the saved counters: ComputeDownState raises
 * the downloaded count and UnpackRoutine follows behind it. Since the counters are indices into
 * packageNeeds, the order of that list must hold from run to run. ShowPrefab puts up the widget
 * once CanShow finds a game with its files in place.
 */
#include "src/crosspromo/CrossDownManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerInbox.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/JsonReader.h"
#include "engine/net/BlockingClient.h"
#include "engine/net/Net.h"
#include "engine/net/Url.h"
#include "engine/platform/AdvertisingId.h"
#include "src/crosspromo/CrossGameDefines.h"
#include "src/crosspromo/CrossIOHelper.h"
#include "src/crosspromo/CrossMedia.h"
#include "src/crosspromo/CrossPrefab.h"
#include "src/crosspromo/CrossSaveData.h"
#include "src/crosspromo/CrossSaveManager.h"
#include "src/services/AnalyticsFile.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

// Seconds of wall time: the module works in the background whatever the game's time scale.
constexpr double kStartDelaySeconds = 3;
constexpr double kAdvertisingIdRetrySeconds = 2;
constexpr double kRetrySeconds = 5;
// Bytes of a list answer shown in the log.
constexpr size_t kLoggedBodyBytes = 2000;

// 256 MiB, or 268,435,456 bytes; also used when the setting is zero or negative.
constexpr int64_t kDefaultMaxArchiveBytes = 256ll << 20;

// ListUrl and ClickUrl append paths that begin with a slash, so "host//" is cut to "host" to avoid
// doubled slashes in the joined address. An address made of slashes alone becomes empty.
std::string TrimTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

// Android's rule for package ids: dot-separated parts, each a letter followed by letters, digits or "_".
bool PlainPackageName(const std::string& name) {
    if (name.empty() || name.size() > 255) {
        return false;
    }
    bool partStart = true;
    int parts = 1;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '.') {
            // A dot while a part still waits for its first character means an empty part, as in
            // ".reef" or "com..reef".
            if (partStart) {
                return false;
            }
            partStart = true;
            ++parts;
            continue;
        }
        const bool letter = std::isalpha(c) != 0;
        // "com.2reef" fails at the 2, which would start a part, while "com.reef2" passes.
        if (partStart ? !letter : !(letter || std::isdigit(c) != 0 || ch == '_')) {
            return false;
        }
        partStart = false;
    }
    // partStart is still true after a trailing dot, so "com.reef." fails here; "reef" fails with
    // one part and "com.reef" passes with two.
    return !partStart && parts >= 2;
}

}  // namespace

void CrossDownManager::Reflect(engine::TypeBuilder<CrossDownManager>& /*type*/) {}

void CrossDownManager::Awake() {
    if (instance && instance.get() != this) {
        engine::log::Error("cross-promotion: a second download manager at {}; the first one at {} stays",
                           path(), instance->path());
        // The duplicate returns before it reads any settings. OnEnable compares instance as well,
        // so a duplicate starts no routine while the first manager stands.
        SetEnabled(false);
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    const auto& settings = world().Service<engine::Environment>().settings;
    baseUrl_ = TrimTrailingSlashes(settings.GetString("crossPromoUrl", ""));
    App_Name = settings.GetString("crossPromoAppName", "reefhunt");
    ownPackage_ = settings.GetString("packageName", "");
    storeUrlPattern_ = settings.GetString("storeUrlPattern", "");
    maxArchiveBytes_ = static_cast<int64_t>(
        settings.GetDouble("crossPromoMaxArchiveBytes", static_cast<double>(kDefaultMaxArchiveBytes)));
    if (maxArchiveBytes_ <= 0) {
        maxArchiveBytes_ = kDefaultMaxArchiveBytes;
    }
    savepath = world().Service<engine::Environment>().paths.persistentData;
}

void CrossDownManager::OnEnable() {
    if (instance.get() != this || started_) {
        return;
    }
    // Set before the server check, so enabling the component again starts nothing, whether or not
    // a server is configured.
    started_ = true;
    if (!active()) {
        engine::log::Info("cross-promotion: no server set (setting crossPromoUrl); the module stays idle");
        return;
    }
    StartCoroutine(AdvertisingIdRoutine());
    StartCoroutine(DelayStart());
}

// Reached from both OnApplicationQuit and OnDestroy; resetting an empty pointer does nothing, so
// the second call changes nothing.
void CrossDownManager::StopWorkers() {
    // Joins the workers: nothing runs on after the game that started it.
    download_.reset();
    zip_.reset();
}

void CrossDownManager::OnApplicationQuit() {
    StopWorkers();
}

void CrossDownManager::OnDestroy() {
    StopWorkers();
    // A duplicate that is destroyed must neither save nor clear instance, or the first manager
    // would lose its registration.
    if (instance.get() == this) {
        CrossSaveManager::Save();
        instance.reset();
    }
}

void CrossDownManager::RequestAdvertisingId() {
    // The answer may arrive after the manager is gone, so the callback holds a Ref and checks it
    // before writing.
    world().Service<engine::AdvertisingId>().Request(
        [self = engine::Ref<CrossDownManager>(this)](const engine::AdvertisingIdAnswer& answer) {
            // The line's shape is the one searched for; the id itself stays out: it identifies the player.
            engine::log::Info("advertisingId {} {} {}", HiddenId(answer.id),
                              answer.trackingEnabled ? "True" : "False", answer.error);
            // An empty answer leaves adid as it is, which keeps AdvertisingIdRoutine asking.
            if (CrossDownManager* manager = self.get(); manager != nullptr && !answer.id.empty()) {
                manager->adid = answer.id;
            }
        });
}

engine::Routine CrossDownManager::AdvertisingIdRoutine() {
    while (adid.empty()) {
        RequestAdvertisingId();
        co_await engine::WaitForSecondsRealtime(kAdvertisingIdRetrySeconds);
    }
}

engine::Routine CrossDownManager::DelayStart() {
    co_await engine::WaitForSecondsRealtime(kStartDelaySeconds);
    // The save component has to be in place before the list is requested, because SaveProgress
    // writes nothing while it is absent.
    if (GetComponent<CrossSaveManager>() == nullptr) {
        gameObject()->AddComponent<CrossSaveManager>();
    }
    StartCoroutine(GetUrlAndDownLoadImage());
}

// adid may still be empty here. The address is built anew for each request, so a retry carries an
// id that has arrived in the meantime.
std::string CrossDownManager::ListUrl() const {
    return baseUrl_ + "/adjust/cache_cross_video?ifa=" + engine::UrlEncode(adid) +
           "&app_name=" + engine::UrlEncode(App_Name) + "&os=android";
}

// Here app_name is the game being opened and this game goes out as media_source, whereas in
// ListUrl app_name is this game.
std::string CrossDownManager::ClickUrl(const std::string& openname, const std::string& thisname,
                                       CrossCampaign cross) const {
    return baseUrl_ + "/adjust/onelink_click?ifa=" + engine::UrlEncode(adid) +
           "&app_name=" + engine::UrlEncode(openname) + "&media_source=" + engine::UrlEncode(thisname) +
           "&os=android&campaign=" + CrossCampaignName(cross);
}

engine::Routine CrossDownManager::GetUrlAndDownLoadImage() {
    for (;;) {
        // Asks again without waiting for the answer: a missing id does not hold up the list.
        if (adid.empty()) {
            RequestAdvertisingId();
        }
        savepath = world().Service<engine::Environment>().paths.persistentData;
        auto request = world().Service<engine::Net>().Get(ListUrl());
        co_await engine::WaitForRequest(request);
        const bool answered =
            request->state() == engine::WebRequestState::Done && request->responseCode() == 200;
        // Status 200 alone is not enough: a body that MergeList refuses is retried like a network
        // failure, and the warning then reads "status 200". An empty "data" list is accepted and
        // ends the loop.
        if (answered && MergeList(request->body())) {
            listFailing_ = false;
            break;
        }
        // One report per run of failures: a server that is down for an hour must not fill the log.
        const bool firstFailure = !listFailing_;
        listFailing_ = true;
        if (firstFailure) {
            // Exact text: tools and people search the log for it.
            engine::log::Warning("请求错误,等待之后重新请求");
            engine::log::Warning(
                "cross-promotion: the game list from {} failed ({}); asking again every {} s",
                request->where(),
                request->state() == engine::WebRequestState::Done
                    ? "status " + std::to_string(request->responseCode())
                    : request->errorText(),
                kRetrySeconds);
        }
        co_await engine::WaitForSecondsRealtime(kRetrySeconds);
        if (firstFailure) {
            // Exact text: tools and people search the log for it.
            engine::log::Info("等待结束");
        }
    }
    // downloadStatus and AllUnpacked report nothing done until this is set, because packageNeeds
    // has no settled size before.
    listReady_ = true;
    SaveProgress();
    DownLoadStart();
    // Runs beside the downloads, not after them. The GIF half is not started here; this routine
    // starts it once the videos are unpacked.
    StartCoroutine(UnpackRoutine(ArchiveKind::Video));
}

// Checks the whole outer shape before it changes anything, so the save data and packageNeeds are
// untouched when it returns false.
bool CrossDownManager::MergeList(const std::string& body) {
    const std::string where = "cross-promotion game list";
    engine::JsonError fault;
    const auto parsed =
        engine::ParseJsonBounded<nlohmann::json>(body, where, engine::JsonLimits::Record(), fault);
    if (!parsed || !parsed->is_object()) {
        engine::log::Error("{}", parsed ? where + ": the answer is not a JSON object" : fault.message);
        return false;
    }
    const nlohmann::json& document = *parsed;
    auto data = document.find("data");
    if (data == document.end() || !data->is_array()) {
        engine::log::Error("{}: the answer has no \"data\" list", where);
        return false;
    }
    // Exact text: tools and people search the log for it.
    engine::log::Info("请求成功");
    CrossSaveData& save = CrossSaveData::Instance();
    save.ad_cache_start = true;
    CrossIOHelper::CreateDirectory((savepath / CrossGameDefines::VIDEO_FOLDER).string());
    CrossIOHelper::CreateDirectory((savepath / CrossGameDefines::GIF_FOLDER).string());
    engine::log::Info("{}{}", body.substr(0, kLoggedBodyBytes), body.size() > kLoggedBodyBytes ? " …" : "");

    UrlInfo info;
    if (auto code = document.find("code"); code != document.end() && code->is_number_integer()) {
        info.code = code->get<int>();
    }
    for (size_t i = 0; i < data->size(); ++i) {
        info.data.push_back(
            CrossPackageNeed::FromJson((*data)[i], where + " data[" + std::to_string(i) + "]"));
    }
    // Entries the device has keep their places (the counters index them); only a longer list adds more.
    if (!save.packageNeeds) {
        save.packageNeeds.emplace();
    }
    auto& stored = *save.packageNeeds;
    // With three games stored and five in the answer, indices 3 and 4 are appended. A stored game
    // keeps its stored addresses even when the answer carries different ones.
    for (size_t i = stored.size(); i < info.data.size(); ++i) {
        stored.push_back(info.data[i]);
    }
    // Done on the stored entries and not on a copy, so CanShow, which reads them from the save
    // data, builds the same folder names as the downloads.
    for (auto& need : stored) {
        std::replace(need.game_name.begin(), need.game_name.end(), ':', '-');
    }
    // The counters and CacheFolder index this result, not the stored list. If PromotedGames began
    // to keep other entries or another order, saved counts would point at the wrong games.
    packageNeeds = PromotedGames(stored, ownPackage_);
    for (const auto& need : packageNeeds) {
        engine::log::Info("{}", need.game_name);
    }
    return true;
}

// Returns a reference into the save data, so the increment in ComputeDownState changes the value
// that gets saved. The count doubles as the index of the next archive to fetch.
int& CrossDownManager::Downloaded(ArchiveKind kind) {
    auto& save = CrossSaveData::Instance();
    return kind == ArchiveKind::Video ? save.DownLoadVideo : save.DownLoadGif;
}
int& CrossDownManager::Unpacked(ArchiveKind kind) {
    auto& save = CrossSaveData::Instance();
    return kind == ArchiveKind::Video ? save.ZipVideoUnpackNum : save.ZipGifUnpackNum;
}
// The const overloads ask Loaded() and read 0 while there is no save data.
int CrossDownManager::Downloaded(ArchiveKind kind) const {
    const CrossSaveData* save = CrossSaveData::Loaded();
    return save == nullptr ? 0 : (kind == ArchiveKind::Video ? save->DownLoadVideo : save->DownLoadGif);
}
int CrossDownManager::Unpacked(ArchiveKind kind) const {
    const CrossSaveData* save = CrossSaveData::Loaded();
    return save == nullptr ? 0
                           : (kind == ArchiveKind::Video ? save->ZipVideoUnpackNum : save->ZipGifUnpackNum);
}

// An empty path means there is no usable folder. Callers must test for it: StartDownload skips
// such a game and UnpackRoutine counts it as done.
fs::path CrossDownManager::CacheFolder(ArchiveKind kind, size_t index) const {
    if (index >= packageNeeds.size()) {
        return {};
    }
    return CrossGameDefines::CacheFolder(savepath, kind == ArchiveKind::Video, packageNeeds[index].game_name);
}

fs::path CrossDownManager::ArchiveFile(ArchiveKind kind, size_t index) const {
    fs::path folder = CacheFolder(kind, index);
    if (folder.empty()) {
        return {};
    }
    // Appends to the last path component, so the archive lies beside its folder. "Reef 2.0" gives
    // "Reef 2.0.zip", where replace_extension would give "Reef 2.zip".
    folder += ".zip";
    return folder;
}

void CrossDownManager::DownLoadStart() {
    StartDownload(ArchiveKind::Video);
}

void CrossDownManager::StartDownLoadGif() {
    StartDownload(ArchiveKind::Gif);
}

// Starts the one archive at the counter's index and returns; the chain goes on when
// ComputeDownState raises the counter and calls back here. With three games and a count of 1 it
// takes index 1, the second game, and a restarted run resumes there too.
void CrossDownManager::StartDownload(ArchiveKind kind) {
    const bool video = kind == ArchiveKind::Video;
    const int i = Downloaded(kind);
    if (i >= static_cast<int>(packageNeeds.size())) {
        // Exact text: tools and people search the log for it.
        engine::log::Info("{}", video ? "全部下载完毕" : "全部Gif下载完毕");
        // The flag is written once; later runs that find the videos complete do not save again for
        // it.
        if (video && !CrossSaveData::Instance().ad_cache_end) {
            CrossSaveData::Instance().ad_cache_end = true;
            SaveProgress();
        }
        return;
    }
    const CrossPackageNeed& need = packageNeeds[static_cast<size_t>(i)];
    const std::string& url = video ? need.download_url : need.gif_download_url;
    const fs::path file = ArchiveFile(kind, static_cast<size_t>(i));
    if (file.empty() || url.empty()) {
        // Nothing of it is fetched or written: the games after it still come.
        engine::log::Error("cross-promotion: game {} (\"{}\") has {}; it is skipped", i, need.game_name,
                           file.empty() ? "a name that cannot name a cache folder" : "no archive address");
        // Counts as downloaded although no file exists, so the chain moves on. UnpackRoutine then
        // finds nothing to unpack at this index and passes it as well.
        ComputeDownState(kind);
        return;
    }
    engine::log::Info("{}", engine::UrlForLog(url));
    // Exact text: tools and people search the log for it.
    engine::log::Info("{}{}", video ? "开始下载 " : "开始下载Gif ", i);
    CrossDownload::Context context{engine::BlockingClient(world().Service<engine::Net>()),
                                   &world().Service<engine::WorkerInbox>(), maxArchiveBytes_};
    downloadKind_ = kind;
    download_ = std::make_unique<CrossDownload>(
        url, file, true,
        [self = engine::Ref<CrossDownManager>(this), kind] {
            if (CrossDownManager* manager = self.get()) {
                manager->ComputeDownState(kind);
            }
        },
        std::move(context));
}

void CrossDownManager::ComputeDownState(ArchiveKind kind) {
    // Exact text: tools and people search the log for it.
    engine::log::Info("下载完成 {}", Downloaded(kind));
    // The line above logs the index just finished, so it has to come before the increment. Saving
    // before the next start lets a killed run resume at the following archive.
    Downloaded(kind) += 1;
    SaveProgress();
    StartDownload(kind);
}

engine::Routine CrossDownManager::UnpackRoutine(ArchiveKind kind) {
    const bool video = kind == ArchiveKind::Video;
    bool first = true;
    for (;;) {
        const int n = static_cast<int>(packageNeeds.size());
        // Also taken at once when an earlier run unpacked everything. The video routine hands over
        // to the GIFs here, while the GIF routine just ends, so the two kinds do not take turns.
        if (Unpacked(kind) >= n) {
            if (video) {
                co_await engine::NextFrame();
                // Exact text: tools and people search the log for it.
                engine::log::Info("视频解压数量已最大 可以开始处理Gif了");
                StartDownLoadGif();
                StartCoroutine(UnpackRoutine(ArchiveKind::Gif));
            }
            co_return;
        }
        if (!first) {
            // Exact text: tools and people search the log for it.
            engine::log::Info("{}", video ? "继续解压video" : "继续解压Gif");
        }
        first = false;
        isUnpack = false;
        bool& finished = video ? unpackedVideo_ : unpackedGif_;
        // Must be cleared before the work starts: in the skip branch below ZipComplete runs
        // immediately, and clearing the flag after that would wipe its signal and leave the last
        // wait stuck.
        finished = false;
        // A downloaded archive waits its turn.
        co_await engine::WaitUntil([this, kind] {
            // With 2 unpacked and 3 downloaded, the archive at index 2 is ready; with 3 and 3 the
            // routine waits for the next download.
            const int k = Unpacked(kind);
            return k < Downloaded(kind) && k < static_cast<int>(packageNeeds.size());
        });
        const int k = Unpacked(kind);
        // Exact text: tools and people search the log for it.
        engine::log::Info("{}{}", video ? "开始解压视频 " : "开始解压Gif ", k);
        const fs::path folder = CacheFolder(kind, static_cast<size_t>(k));
        const fs::path archive = ArchiveFile(kind, static_cast<size_t>(k));
        std::error_code ec;
        // Three cases count as done without a worker: no usable folder name, a folder that already
        // exists, and no archive file, as after a skipped download. The overloads taking ec report
        // file system errors without throwing.
        if (folder.empty() || fs::is_directory(folder, ec) || !fs::is_regular_file(archive, ec)) {
            ZipComplete(kind);
        } else {
            zip_ = std::make_unique<ZipManager>(
                archive, folder,
                [self = engine::Ref<CrossDownManager>(this), kind](ZipManager::Outcome) {
                    if (CrossDownManager* manager = self.get()) {
                        manager->ZipComplete(kind);
                    }
                },
                world().Service<engine::WorkerInbox>());
        }
        co_await engine::WaitUntil([this, video] { return video ? unpackedVideo_ : unpackedGif_; });
    }
}

// Runs for skipped archives and for every worker outcome, so one bad archive does not block those
// behind it. The counter is raised before the flag that releases UnpackRoutine, whose next turn
// must see the new index.
void CrossDownManager::ZipComplete(ArchiveKind kind) {
    const bool video = kind == ArchiveKind::Video;
    // Exact text: tools and people search the log for it.
    engine::log::Info("{}{}", video ? "视频解压完成 " : "Gif解压完成 ", Unpacked(kind));
    Unpacked(kind) += 1;
    isUnpack = true;
    (video ? unpackedVideo_ : unpackedGif_) = true;
    SaveProgress();
}

void CrossDownManager::SaveProgress() {
    // After every step, so a run that is killed keeps what it finished.
    if (GetComponent<CrossSaveManager>() != nullptr) {
        CrossSaveManager::Save();
    }
}

bool CrossDownManager::AllUnpacked() const {
    const int n = static_cast<int>(packageNeeds.size());
    // Requiring n > 0 keeps an empty list from counting as complete, since counters at 0 would
    // satisfy the other tests.
    return listReady_ && n > 0 && Downloaded(ArchiveKind::Video) >= n && Downloaded(ArchiveKind::Gif) >= n &&
           Unpacked(ArchiveKind::Video) >= n && Unpacked(ArchiveKind::Gif) >= n;
}

bool CrossDownManager::CanShow() const {
    const CrossSaveData* save = CrossSaveData::Loaded();
    // The four counters must agree: with videos at 3 and 3 and GIFs at 2 and 2, nothing is shown
    // until the third GIF archive is unpacked. Counters all at 0 pass this test, but the loop
    // below then has no game to look at and the result is false.
    if (save == nullptr || save->ZipGifUnpackNum != save->DownLoadGif ||
        save->ZipVideoUnpackNum != save->DownLoadVideo || save->ZipGifUnpackNum != save->ZipVideoUnpackNum ||
        !save->packageNeeds) {
        return false;
    }
    // What the widget will list: the stored games, which the cache already holds even before
    // this run's list arrives. It shows only games with a video and an icon.
    const auto games = PromotedGames(*save->packageNeeds, ownPackage_);
    // The saved count can be larger than the filtered list, so the smaller of the two bounds the
    // index.
    const size_t unpacked = std::min(static_cast<size_t>(save->ZipGifUnpackNum), games.size());
    for (size_t i = 0; i < unpacked; ++i) {
        const auto& name = games[i].game_name;
        if (!CrossMedia::ListFiles(CrossGameDefines::CacheFolder(savepath, true, name),
                                   CrossMedia::Kind::Video)
                 .empty() &&
            !CrossMedia::ListFiles(CrossGameDefines::CacheFolder(savepath, false, name),
                                   CrossMedia::Kind::Image)
                 .empty()) {
            return true;
        }
    }
    return false;
}

CrossPrefab* CrossDownManager::ShowPrefab(CrossCampaign crossCampaign) {
    if (!CanShow()) {
        // Exact text: tools and people search the log for it.
        engine::log::Info("广告未准备好");
        return nullptr;
    }
    engine::GameObject* asset =
        world().resources() != nullptr ? world().resources()->LoadPrefab(CrossPrefab::kTemplate) : nullptr;
    if (asset == nullptr) {
        engine::log::Error("cross-promotion: the widget template {} is missing", CrossPrefab::kTemplate);
        return nullptr;
    }
    engine::GameObject* widget = world().Instantiate(asset);
    auto* prefab = widget->GetComponent<CrossPrefab>();
    if (prefab == nullptr) {
        engine::log::Error("cross-promotion: the template {} has no CrossPrefab on its root",
                           CrossPrefab::kTemplate);
        // The copy is already in the world at this point, so it has to be removed before giving
        // up.
        world().Destroy(widget);
        return nullptr;
    }
    prefab->Init(crossCampaign);
    return prefab;
}

// Returns at once; WaitSend does the sending and the repeats in the background.
void CrossDownManager::SendDownGame(const std::string& openname, CrossCampaign cross) {
    StartCoroutine(WaitSend(openname, App_Name, cross));
}

// The strings are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first co_await.
engine::Routine CrossDownManager::WaitSend(std::string openname, std::string thisname, CrossCampaign cross) {
    if (!active()) {
        co_return;
    }
    if (adid.empty()) {
        RequestAdvertisingId();
    }
    // Exact text: tools and people search the log for it.
    engine::log::Info("{} {}", openname, thisname);
    bool failing = false;
    for (;;) {
        auto request = world().Service<engine::Net>().Get(ClickUrl(openname, thisname, cross));
        co_await engine::WaitForRequest(request);
        // Exact text: tools and people search the log for it.
        engine::log::Info("{} {} {}", openname, thisname, request->responseCode());
        if (request->state() == engine::WebRequestState::Done && request->responseCode() == 200) {
            // Exact text: tools and people search the log for it.
            engine::log::Info("发送成功");
            co_return;
        }
        if (!failing) {
            // Once per run of failures; the report is sent again every 5 s until it is taken.
            // Exact text: tools and people search the log for it.
            engine::log::Warning("发送失败");
            failing = true;
        }
        co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    }
}

std::string CrossDownManager::StoreUrl(const std::string& packageName) const {
    if (!PlainPackageName(packageName)) {
        engine::log::Error("cross-promotion: \"{}\" is not a package id; no store page is opened",
                           packageName);
        return {};
    }
    const std::string placeholder = "{package}";
    const auto at = storeUrlPattern_.find(placeholder);
    if (at == std::string::npos) {
        engine::log::Error("cross-promotion: the setting storeUrlPattern (\"{}\") has no {} in it",
                           storeUrlPattern_, placeholder);
        return {};
    }
    std::string url = storeUrlPattern_;
    // Replaces the first placeholder; a second one in the pattern would stay in the address as
    // text.
    url.replace(at, placeholder.size(), engine::UrlEncode(packageName));
    return url;
}

CrossDownloadStatus CrossDownManager::downloadStatus() const {
    CrossDownloadStatus status;
    if (!listReady_) {
        return status;
    }
    const int n = static_cast<int>(packageNeeds.size());
    // Each game has a video and a GIF archive. With 4 games, all videos fetched and one GIF
    // archive, the total is 8 and the done count 4 + 1 = 5. Clamping to n keeps a larger saved
    // counter from pushing done above the total.
    status.archivesTotal = 2 * n;
    status.archivesDone =
        std::min(Downloaded(ArchiveKind::Video), n) + std::min(Downloaded(ArchiveKind::Gif), n);
    status.downloading = download_ && !download_->finished();
    // Covers the archive in progress, not the whole queue, and is 0 when no download is running.
    status.progress = status.downloading ? download_->progress() : 0.0f;
    return status;
}

// Unlike downloadStatus this includes unpacking. It can be false between two archives while work
// remains, so AllUnpacked is the test for being finished.
bool CrossDownManager::busy() const {
    return (download_ && !download_->finished()) || (zip_ && !zip_->finished());
}

}  // namespace reef
