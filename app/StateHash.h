#pragma once

#include <cstdint>
#include <string>

namespace Engine {
class Runtime;
}

namespace PaperRoute {

// A fingerprint of where a run ended: the progression record and the money in the stores,
// then every live scene object (the active scene's, then those kept across loads) in
// creation order, each with its name, depth in the hierarchy and local transform rounded
// to a thousandth (rotations to a ten-thousandth of a quaternion component). Two runs
// that played the same get the same value; one paper landing elsewhere changes it.
std::uint64_t StateHash(Engine::Runtime& runtime);

// "state-hash 0123456789abcdef", the line --state-hash prints at exit.
std::string StateHashLine(Engine::Runtime& runtime);

}  // namespace PaperRoute
