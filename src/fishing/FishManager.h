#pragma once
// The shared factory of fish bodies: builds a species' body from its table row
// (template, skinned parts, swim animation, material) under a given parent, for
// battle fish, the fish bowl and the catalogue alike.

#include <string>
#include <string_view>

#include "src/core/MonoSingleton.h"
#include "src/data/MyEnemyData.h"
#include "src/fishing/FishModel.h"

namespace reef {

class FishManager : public MonoSingleton<FishManager> {
public:
    std::string modelurl = "EnemyPrefab/My/fish/";
    // The last body built.
    engine::Ref<FishModel> model;
    // The last swim clip loaded.
    engine::AnimationClip anm_;

    void Awake() override;

    // Builds the body of `data` under `father`, its animator running the
    // controller at `anmmodel` with clips "1" and "2" replaced by the swim clip.
    // Null (logged) when the body template is missing.
    FishModel* addfish(const MyEnemyData& data, engine::Transform* father, std::string_view anmmodel);
    // The same after looking the row up; null (logged) for an unknown id.
    FishModel* addfish(int fishid, engine::Transform* father, std::string_view anmcontroller);
    void addanim() {}

    // A row value without its file extension: cut at the first ".".
    static std::string FirstPart(std::string_view value);
    // Where the resources of a row live: modelurl + name + "/".
    std::string Folder(const MyEnemyData& data) const { return modelurl + data.name + "/"; }

private:
    engine::AnimationClip LoadSwimClip(const std::string& path, std::string_view clipName);
};

}  // namespace reef
