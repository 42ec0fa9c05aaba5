/*
 * Turns a C++ type into the dotted name used to look it up: the compiler's mangled name is
 * demangled, "::" becomes ".", and the last piece can be cut off as the short name.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    // When demangling fails, the mangled name is used as it is.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The result is a view into the argument. "A.Box<B.C>" is searched only in "A.Box", giving
// "Box<B.C>".
std::string_view SimpleTypeName(std::string_view fullName) {
    // Template arguments may hold dots of their own: cut at the last dot before any '<'.
    std::size_t end = fullName.find('<');
    std::string_view head = fullName.substr(0, end);
    std::size_t dot = head.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace Engine
