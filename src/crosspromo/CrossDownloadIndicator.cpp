#include "src/crosspromo/CrossDownloadIndicator.h"

#include "src/crosspromo/CrossDownManager.h"

namespace reef {

void CrossDownloadIndicator::Reflect(engine::TypeBuilder<CrossDownloadIndicator>& t) {
    t.Field("panel", &CrossDownloadIndicator::panel)
        .Field("bar", &CrossDownloadIndicator::bar)
        .Field("count", &CrossDownloadIndicator::count);
}

void CrossDownloadIndicator::Update() {
    const CrossDownManager* manager = CrossDownManager::Instance();
    const CrossDownloadStatus status = manager != nullptr ? manager->downloadStatus() : CrossDownloadStatus{};
    const GameState state = probe_.Read(world());
    // Before a game manager exists the game is on the home screen too.
    const bool home = state == GameState::Menu || state == GameState::None;
    const bool show = status.downloading && home;
    if (engine::GameObject* p = panel.get(); p != nullptr && p->activeSelf() != show) {
        p->SetActive(show);
    }
    if (!show) {
        return;
    }
    if (bar) {
        bar->SetFillAmount(status.progress);
    }
    if (count) {
        // The archive arriving now is counted as the one being worked on.
        count->SetText(std::to_string(status.archivesDone + 1) + " / " +
                       std::to_string(status.archivesTotal));
    }
}

}  // namespace reef
