#pragma once
// The render stations: small stages far below the bowl, each with a camera
// drawing one species into a render texture of its own, for the pop-ups and
// panels that show a caught fish. Stations are woken for a species and put
// to sleep when their picture is no longer shown; a new one is made only when
// none sleeps.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "src/data/MyEnemyData.h"

namespace reef {

class showfishlist;

// One station.
class showfish : public engine::Component {
public:
    static constexpr int kTextureSize = 512;

    int index = 0;  // its place in the list
    engine::Ref<engine::GameObject> fishobj;
    engine::Ref<engine::Transform> fishposition;
    engine::Ref<engine::Camera> cam;
    std::string anmmodel = "Animators/SeaCreature";
    engine::Ref<showfishlist> showlist;
    // The render texture its camera draws into.
    std::string texture;
    MyEnemyData data;

    // A fresh station's first species: its render texture, then the body.
    void start(int fishid);
    // Shows `fishid` instead of what it showed.
    void changefish(int fishid);
    // Its picture is no longer needed: it goes to sleep.
    void end();
    void weakup();
    void sleep();

    static void Reflect(engine::TypeBuilder<showfish>& type);

private:
    // Where the camera rests on the station before a body is framed.
    glm::vec3 cameraHome_{0.0f};
    bool cameraHomeKnown_ = false;
};

class showfishlist : public engine::Component {
public:
    // Units between stations, so no camera sees a neighbour's fish.
    static constexpr float kSpacing = 20.0f;

    static showfishlist* Instance() { return instance.get(); }

    engine::Ref<engine::GameObject> showmodel;  // station template
    std::vector<engine::Ref<showfish>> showlist;
    std::vector<int> sleeplist;  // indices of sleeping stations

    // A station showing `fishid`: a sleeping one woken, else a new one. Null (logged) without a template.
    showfish* addfish(int fishid);
    // Puts station `id` to sleep (the design's `delete`); an unknown or sleeping one is left alone.
    void Delete(int id);
    // Every station not already asleep.
    void delete_();
    int awake() const { return static_cast<int>(showlist.size() - sleeplist.size()); }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<showfishlist>& type);

private:
    static inline engine::Ref<showfishlist> instance;
};

}  // namespace reef
