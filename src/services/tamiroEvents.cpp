/*
 * Builds the analytics records and turns them into JSON. A constructor stamps its record with a
 * label and type through setval; the placement records then copy their slot number, and where they
 * carry them the position texts, from the table in tamiroLogManager. Each derived ToJson starts
 * from the object its base builds and appends its own fields, so name and type come first. Because
 * the object is an ordered_json, the order of the assignments is the order of the keys in the sent
 * text.
 */
#include "src/services/tamiroEvents.h"

#include "engine/core/Log.h"
#include "src/services/tamiroLogManager.h"

namespace reef {

namespace {

// Every placement record is a rewarded video; the game shows no other ads.
constexpr const char* kRewardedVideo = "激励视频";

// Unset and empty are kept apart: an empty optional becomes null, while an optional holding an
// empty text stays an empty JSON string. The key is written in both cases.
nlohmann::ordered_json Text(const OptText& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// The four fields every placement record carries, in the order the records list them.
void AddPlacementFields(nlohmann::ordered_json& j, const OptText& adType, const OptText& position,
                        const OptText& positionType, const OptText& ritId) {
    // A new key is appended at the end, so moving one of these lines reorders all the records that
    // use this helper.
    j["ad_type"] = Text(adType);
    j["ad_position"] = Text(position);
    j["ad_position_type"] = Text(positionType);
    j["rit_id"] = Text(ritId);
}

}  // namespace

// There is no default case, so a compiler can warn when a new enumerator is missing here. A value
// outside the enum ends at the empty text below the switch.
const char* EventTypeName(eventtype type) {
    switch (type) {
        case eventtype::tamiro_game_init:
            return "tamiro_game_init";
        case eventtype::tamiro_game_request:
            return "tamiro_game_request";
        case eventtype::tamiro_game_send:
            return "tamiro_game_send";
        case eventtype::tamiro_game_button_show:
            return "tamiro_game_button_show";
        case eventtype::tamiro_game_button_click:
            return "tamiro_game_button_click";
        case eventtype::tamiro_game_show:
            return "tamiro_game_show";
        case eventtype::tamiro_game_show_end:
            return "tamiro_game_show_end";
        case eventtype::tamiro_game_battlemap:
            return "tamiro_game_battlemap";
    }
    return "";
}

// Sets type and name together because both are used later: type is the key the log manager stores
// the record under, name is the label it sends. A constructor that skipped this would leave type
// at tamiro_game_init and the name empty.
void tamiro_event::setval(eventtype type_) {
    type = type_;
    name = EventTypeName(type_);
}

// The type goes out as its enum number, for example 5 for tamiro_game_show, so renumbering the
// enum changes the sent data. Overrides call this by its qualified name to get the common part.
nlohmann::ordered_json tamiro_event::ToJson() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["type"] = static_cast<int>(type);
    return j;
}

tamiro_game_init::tamiro_game_init(int id, std::string name_, std::string netwrk)
    : initid(id), initname(std::move(name_)), netowrk(std::move(netwrk)) {
    setval(eventtype::tamiro_game_init);
}

// The keys repeat the spelling of the members letter for letter, netowrk included; the receiver
// sees exactly these names.
nlohmann::ordered_json tamiro_game_init::ToJson() const {
    auto j = tamiro_event::ToJson();
    j["initid"] = initid;
    j["initname"] = Text(initname);
    j["netowrk"] = Text(netowrk);
    return j;
}

// Call it after setval, since the error line prints the record's name. A null pointer means the
// record has no such field. For adtype::复活 it yields rit_id "2", position "局内复活" and position type
// "复活".
bool tamiro_ad_event::FillPlacement(adtype placement, OptText* position, OptText* positionType) {
    const auto& table = tamiroLogManager::adtypelist();
    auto it = table.find(placement);
    // Nothing has been written yet on this path, so a placement without a row leaves its fields
    // unset and they serialise as null. The constructors ignore the result, so the record can
    // still be sent.
    if (it == table.end()) {
        engine::log::Error("analytics: placement {} has no row in the placement table; {} left without it",
                           static_cast<int>(placement), name);
        return false;
    }
    ad_type = kRewardedVideo;
    // The slot number was turned into text when the row was built, so it is sent as a JSON string
    // and not as a number.
    rit_id = it->second.rit;
    if (position != nullptr) {
        *position = it->second.position;
    }
    if (positionType != nullptr) {
        *positionType = it->second.positiontype;
    }
    return true;
}

// A request record has no position members, hence the two null pointers.
tamiro_game_request::tamiro_game_request(adtype type_) {
    setval(eventtype::tamiro_game_request);
    FillPlacement(type_, nullptr, nullptr);
}

nlohmann::ordered_json tamiro_game_request::ToJson() const {
    auto j = tamiro_event::ToJson();
    j["ad_type"] = Text(ad_type);
    j["rit_id"] = Text(rit_id);
    return j;
}

// Both texts are stored even when empty, so ad_code and result serialise as strings and not as
// null.
tamiro_game_send::tamiro_game_send(adtype type_, std::string code, std::string result_)
    : ad_code(std::move(code)), result(std::move(result_)) {
    setval(eventtype::tamiro_game_send);
    FillPlacement(type_, nullptr, nullptr);
}

nlohmann::ordered_json tamiro_game_send::ToJson() const {
    auto j = tamiro_event::ToJson();
    j["ad_type"] = Text(ad_type);
    j["rit_id"] = Text(rit_id);
    j["ad_code"] = Text(ad_code);
    j["result"] = Text(result);
    return j;
}

// Hands over the addresses of its own position members, because the shared base holds just ad_type
// and rit_id.
tamiro_game_button_show::tamiro_game_button_show(adtype type_) {
    setval(eventtype::tamiro_game_button_show);
    FillPlacement(type_, &ad_position, &ad_position_type);
}

nlohmann::ordered_json tamiro_game_button_show::ToJson() const {
    auto j = tamiro_event::ToJson();
    AddPlacementFields(j, ad_type, ad_position, ad_position_type, rit_id);
    return j;
}

tamiro_game_button_click::tamiro_game_button_click(adtype type_) {
    setval(eventtype::tamiro_game_button_click);
    FillPlacement(type_, &ad_position, &ad_position_type);
}

nlohmann::ordered_json tamiro_game_button_click::ToJson() const {
    auto j = tamiro_event::ToJson();
    AddPlacementFields(j, ad_type, ad_position, ad_position_type, rit_id);
    return j;
}

tamiro_game_show::tamiro_game_show(adtype type_) {
    setval(eventtype::tamiro_game_show);
    FillPlacement(type_, &ad_position, &ad_position_type);
}

// The two scene keys are written even though the constructor leaves them unset, so they appear as
// null.
nlohmann::ordered_json tamiro_game_show::ToJson() const {
    auto j = tamiro_event::ToJson();
    AddPlacementFields(j, ad_type, ad_position, ad_position_type, rit_id);
    j["rit_scene"] = Text(rit_scene);
    j["rit_scene_describd"] = Text(rit_scene_describd);
    return j;
}

tamiro_game_show_end::tamiro_game_show_end(adtype type_, std::string result_) : result(std::move(result_)) {
    setval(eventtype::tamiro_game_show_end);
    FillPlacement(type_, &ad_position, &ad_position_type);
}

nlohmann::ordered_json tamiro_game_show_end::ToJson() const {
    auto j = tamiro_event::ToJson();
    AddPlacementFields(j, ad_type, ad_position, ad_position_type, rit_id);
    j["result"] = Text(result);
    return j;
}

// The parameters come in another order than the members: map id, battle result, then the type
// text. This record describes no placement and needs no table lookup.
tamiro_game_battlemap::tamiro_game_battlemap(int mapid_, int battleresult_, std::string type_)
    : battletype(std::move(type_)), mapid(mapid_), battleresult(battleresult_) {
    setval(eventtype::tamiro_game_battlemap);
}

nlohmann::ordered_json tamiro_game_battlemap::ToJson() const {
    auto j = tamiro_event::ToJson();
    j["battletype"] = Text(battletype);
    j["mapid"] = mapid;
    j["battleresult"] = battleresult;
    return j;
}

}  // namespace reef
