#pragma once

// The library's own objects behind a NavMesh, for the benchmarks that measure what the
// navigation layer adds to bare Detour. Nothing else includes this.

class dtNavMesh;

namespace Engine {

class NavMesh;

namespace NavDetail {

struct Access {
    // Null before a successful build.
    static dtNavMesh* Native(NavMesh& mesh);
};

}  // namespace NavDetail
}  // namespace Engine
