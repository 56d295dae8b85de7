#pragma once
// The cross-promotion module's driver: asks the server for the games to
// promote, downloads each game's videos archive and then its frames archive
// into the cache (one at a time, on worker threads, resuming what an earlier
// run left), unpacks them one behind the downloads, keeps count in the
// module's save file, reports clicks and opens the promotion widget.
//
// Idle unless the setting "crossPromoUrl" names a server (scheme, host, port).
// Lives on an object of the menu scene that survives scene loads. Workers
// hand their results back through the WorkerInbox; the counters and the list
// are touched on the main thread only. Destroying the manager (which every
// run does at its end) stops and joins its workers.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "src/crosspromo/CrossDownload.h"
#include "src/crosspromo/CrossEnums.h"
#include "src/crosspromo/CrossPackageNeed.h"
#include "src/crosspromo/ZipManager.h"

namespace reef {

class CrossPrefab;

// What the home screen's download indicator shows.
struct CrossDownloadStatus {
    bool downloading = false;  // an archive is arriving now
    float progress = 0;        // of that archive, 0 to 1
    int archivesDone = 0;      // archives fully downloaded
    int archivesTotal = 0;     // two per promoted game
};

class CrossDownManager : public engine::Component {
public:
    // The server's answer to the list request.
    struct UrlInfo {
        int code = 0;
        std::vector<CrossPackageNeed> data;
    };
    enum class ArchiveKind { Video, Gif };

    static inline engine::Ref<CrossDownManager> instance;
    // The manager of the running game, or null when none lives.
    static CrossDownManager* Instance() { return instance.get(); }

    // This game's name on the cross-promotion server (setting "crossPromoAppName").
    std::string App_Name;
    // The device's advertising id; empty until the platform answered.
    std::string adid;
    // The persistent-data folder.
    std::filesystem::path savepath;
    // The games this app promotes: the saved list without this app's own package.
    std::vector<CrossPackageNeed> packageNeeds;
    // Set whenever an extraction has finished.
    bool isUnpack = false;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The run is over: the workers stop and are joined before anything else
    // goes (a transfer stops within a second; its part stays for the next start).
    void OnApplicationQuit() override;

    // Opens the promotion widget as the given placement when everything
    // downloaded is unpacked and at least one game has a video and an icon;
    // otherwise logs "广告未准备好". The widget, or null when refused.
    CrossPrefab* ShowPrefab(CrossCampaign crossCampaign);
    // Whether ShowPrefab would open the widget now.
    bool CanShow() const;
    // Every listed game downloaded and unpacked (and the list fetched this run).
    bool AllUnpacked() const;
    // Sends a click report for the game named `openname` (its adjust_name).
    void SendDownGame(const std::string& openname, CrossCampaign cross);
    // The click report, retried every 5 s until the server takes it.
    engine::Routine WaitSend(std::string openname, std::string thisname, CrossCampaign cross);
    void RewardCallBack() {}
    void InterstitialCallBack() {}

    // The store page of a package id (setting "storeUrlPattern"), or empty
    // (logged) when the id is not a plain package name.
    std::string StoreUrl(const std::string& packageName) const;
    // This app's own package id (setting "packageName").
    const std::string& PackageName() const { return ownPackage_; }
    // The cache folder of entry `index`, or empty when its name is not usable.
    std::filesystem::path CacheFolder(ArchiveKind kind, size_t index) const;

    CrossDownloadStatus downloadStatus() const;
    // The list was fetched and merged in this run.
    bool listReady() const { return listReady_; }
    // Whether a server is set; false keeps the module idle.
    bool active() const { return !baseUrl_.empty(); }
    // Workers still running (tests wait for none).
    bool busy() const;

    static void Reflect(engine::TypeBuilder<CrossDownManager>& type);

private:
    engine::Routine AdvertisingIdRoutine();
    engine::Routine DelayStart();
    engine::Routine GetUrlAndDownLoadImage();
    void RequestAdvertisingId();
    std::string ListUrl() const;
    std::string ClickUrl(const std::string& openname, const std::string& thisname, CrossCampaign cross) const;
    // False when the body is no list (logged); the request is then tried again.
    bool MergeList(const std::string& body);

    void DownLoadStart();
    void StartDownLoadGif();
    void StartDownload(ArchiveKind kind);
    void ComputeDownState(ArchiveKind kind);
    engine::Routine UnpackRoutine(ArchiveKind kind);
    void ZipComplete(ArchiveKind kind);
    void SaveProgress();
    void StopWorkers();

    int& Downloaded(ArchiveKind kind);
    int& Unpacked(ArchiveKind kind);
    int Downloaded(ArchiveKind kind) const;
    int Unpacked(ArchiveKind kind) const;
    std::filesystem::path ArchiveFile(ArchiveKind kind, size_t index) const;

    std::string baseUrl_;
    std::string ownPackage_;
    std::string storeUrlPattern_;
    int64_t maxArchiveBytes_ = 0;
    bool started_ = false;
    bool listReady_ = false;
    bool listFailing_ = false;
    // Set when the extraction of that kind in progress has called back.
    bool unpackedVideo_ = false;
    bool unpackedGif_ = false;
    std::unique_ptr<CrossDownload> download_;
    ArchiveKind downloadKind_ = ArchiveKind::Video;
    std::unique_ptr<ZipManager> zip_;
};

}  // namespace reef
