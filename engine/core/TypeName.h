#pragma once
// Readable, namespace-free names of C++ types, for log lines and error texts.

#include <string>
#include <typeinfo>

namespace engine {

// "game::BattlePanel" -> "BattlePanel"; templates keep their arguments.
std::string DemangledName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <typename T>
const std::string& TypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

}  // namespace engine
