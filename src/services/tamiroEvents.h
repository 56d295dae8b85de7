#pragma once
// The catalogue of publisher analytics records: one class per event label,
// each serialised whole (its fields and its base's) as the event's JSON text.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/core/adtype.h"

namespace reef {

// The event label is the member name, sent as text.
enum class eventtype {
    tamiro_game_init = 0,
    tamiro_game_request = 1,
    tamiro_game_send = 2,
    tamiro_game_button_show = 3,
    tamiro_game_button_click = 4,
    tamiro_game_show = 5,
    tamiro_game_show_end = 6,
    tamiro_game_battlemap = 7,
};

const char* EventTypeName(eventtype type);

// A placement in the publisher's terms: ad slot number and position texts.
struct adtype_data {
    adtype_data() = default;
    adtype_data(int rit_, std::string positiontype_, std::string position_)
        : rit(std::to_string(rit_)), positiontype(std::move(positiontype_)), position(std::move(position_)) {}
    std::string rit;
    std::string positiontype;
    std::string position;
};

// Text fields that the event may leave unset are sent as JSON null.
using OptText = std::optional<std::string>;

class tamiro_event {
public:
    virtual ~tamiro_event() = default;
    void setval(eventtype type_);
    // Every field of the record and of this base, by name.
    virtual nlohmann::ordered_json ToJson() const;

    std::string name;
    eventtype type = eventtype::tamiro_game_init;
};

class tamiro_game_init : public tamiro_event {
public:
    tamiro_game_init(int id, std::string name_, std::string netwrk);
    nlohmann::ordered_json ToJson() const override;
    int initid = 0;
    OptText initname;
    OptText netowrk;
};

// Fields shared by the records that describe a placement; filled from adtypelist.
class tamiro_ad_event : public tamiro_event {
public:
    OptText ad_type;
    OptText rit_id;

protected:
    // Looks the placement up; false (logged) when it has no row.
    bool FillPlacement(adtype placement, OptText* position, OptText* positionType);
};

class tamiro_game_request : public tamiro_ad_event {
public:
    explicit tamiro_game_request(adtype type_);
    nlohmann::ordered_json ToJson() const override;
};

class tamiro_game_send : public tamiro_ad_event {
public:
    tamiro_game_send(adtype type_, std::string code, std::string result_);
    nlohmann::ordered_json ToJson() const override;
    OptText ad_code;
    OptText result;
};

class tamiro_game_button_show : public tamiro_ad_event {
public:
    explicit tamiro_game_button_show(adtype type_);
    nlohmann::ordered_json ToJson() const override;
    OptText ad_position;
    OptText ad_position_type;
};

class tamiro_game_button_click : public tamiro_ad_event {
public:
    explicit tamiro_game_button_click(adtype type_);
    nlohmann::ordered_json ToJson() const override;
    OptText ad_position;
    OptText ad_position_type;
};

class tamiro_game_show : public tamiro_ad_event {
public:
    explicit tamiro_game_show(adtype type_);
    nlohmann::ordered_json ToJson() const override;
    OptText ad_position;
    OptText ad_position_type;
    OptText rit_scene;           // never set
    OptText rit_scene_describd;  // never set
};

class tamiro_game_show_end : public tamiro_ad_event {
public:
    tamiro_game_show_end(adtype type_, std::string result_);
    nlohmann::ordered_json ToJson() const override;
    OptText ad_position;
    OptText ad_position_type;
    OptText result;
};

class tamiro_game_battlemap : public tamiro_event {
public:
    tamiro_game_battlemap(int mapid_, int battleresult_, std::string type_);
    nlohmann::ordered_json ToJson() const override;
    OptText battletype;
    int mapid = 0;
    int battleresult = 0;
};

}  // namespace reef
