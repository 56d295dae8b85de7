#pragma once
// The promotion widget's orientations and placements.

namespace reef {

enum class CrossScreenEnum { Vertical = 0, Horizontal = 1 };

// The placement the widget is opened as; it names the campaign of a click
// report and sets the wait before the widget can be closed.
enum class CrossCampaign { reward = 0, interstitial = 1 };

// "reward" or "interstitial", as click reports name the campaign.
inline const char* CrossCampaignName(CrossCampaign campaign) {
    return campaign == CrossCampaign::reward ? "reward" : "interstitial";
}

}  // namespace reef
