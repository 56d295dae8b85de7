/*
 * Turns a type_info into readable text: the ABI demangler gives the full name, then one scan drops
 * the leading namespaces.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler's buffer comes from malloc, so it is released with free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Strip the namespace of the outermost name only: "a::b::C<x::Y>" -> "C<x::Y>".
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // The last match wins: "a::b::C<x::Y>" sets 3, then 6; the inner "::" sits at depth 1.
            cut = i + 2;
        }
    }
    return full.substr(cut);
}

}  // namespace engine
