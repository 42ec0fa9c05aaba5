/*
 * Turns a scene's colliders into a Detour navigation mesh and moves a crowd of agents over it. A
 * build runs one way: colliders become a triangle soup tagged with areas, Recast voxelises that
 * and reduces it to polygons, and Detour packs the result into a mesh and a query object. These
 * sit in one state object that a build replaces whole, so agents are detached before it goes and
 * join again afterwards. The crowd is created when the first agent is placed, and the crowd's slot
 * number is also the index into the agent list. Each frame, agent settings go into the crowd, the
 * crowd steps, and positions and remaining distances come back out. Path and point queries read
 * the same mesh without involving the crowd.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/ContentSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/Access.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace NavDetail {

// Owners of the library's objects, each with its own free function.
struct FreeNavMesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct FreeCrowd {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Everything that belongs to one built mesh. The query and the crowd hold raw pointers to the
// mesh, so the order of the members matters: they are destroyed from the last up, crowd first and
// mesh last.
struct MeshState {
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    // Agents the current crowd has room for; 0 until AddAgent creates one.
    int crowdCapacity = 0;
    // Crowd filter slots by area mask; slot 0 is every area.
    std::array<std::uint32_t, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterMasks{};
    // Slots of filterMasks in use. They are not handed back when agents leave, only reset when the
    // crowd is replaced.
    int filterCount = 0;
};

}  // namespace NavDetail

namespace {

using NavDetail::MeshState;

// Caps both the polygons and the corners of one path. A route through more polygons is cut off
// there and comes back as incomplete.
constexpr int kMaxPathPolys = 512;
// Search nodes the shared query may open. A search that runs out ends at the best polygon found so
// far, so a low value turns long routes into partial ones.
constexpr int kMaxNodes = 4096;
// Half extents of the box searched for the polygon under an agent's feet.
constexpr float kPlacementReach = 1.0f;
// Lower bound for the stopping distance: an agent whose stoppingDistance is 0 still counts as
// arrived within 0.05.
constexpr float kArrival = 0.05f;

// Recast's area ids: 0 blocks, 1..16 are our areas 0..15.
unsigned char RecastArea(int area) { return area < 0 ? RC_NULL_AREA : static_cast<unsigned char>(area + 1); }

// Detour accepts a polygon only if its flags share a bit with the include flags, so a mask of 0
// matches nothing. The mask is cut to the known areas first because Detour keeps flags in 16 bits.
void InitFilter(dtQueryFilter& filter, std::uint32_t mask) {
    filter.setIncludeFlags(static_cast<unsigned short>(mask & NavAreas::kAllAreas));
    filter.setExcludeFlags(0);
}

// Returns the area for a collider, or -1 for one that blocks. `ignore` is set on each path, and
// the caller must test it before using the area. Numbers out of range are clamped, so they can't
// reach a flag bit that doesn't exist.
int ModifierArea(const Collider& collider, bool& ignore) {
    const auto* modifier = collider.GetSceneObject().GetComponentInParent<NavMeshModifier>();
    ignore = modifier && modifier->ignoreFromBuild;
    if (!modifier) return NavAreas::kWalkable;
    if (modifier->notWalkable) return -1;
    return std::clamp(modifier->area, 0, NavAreas::kCount - 1);
}

// Adds one collider's shape to the soup in world space. Anything under a Rigidbody is left out
// because it can move while the mesh stays as built. Spheres and capsules go in as boxes, which is
// coarser but costs twelve triangles each. A collider of a type not listed below adds nothing.
void AddCollider(NavGeometry& out, const Collider& collider) {
    if (!collider.Enabled() || collider.IsTrigger()) return;
    if (dynamic_cast<const CharacterController*>(&collider)) return;
    if (collider.GetSceneObject().GetComponentInParent<Rigidbody>()) return;
    bool ignore = false;
    const int area = ModifierArea(collider, ignore);
    if (ignore) return;
    const Transform& t = collider.GetTransform();
    // Takes a box in the object's own axes and transforms each corner separately, so rotation and
    // uneven scale are kept. The bits of i pick the signs: i = 5 is +x, -y, +z, the numbering
    // AddBox expects.
    auto boxFrom = [&](glm::vec3 center, glm::vec3 half) {
        glm::vec3 corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = t.TransformPoint(center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        out.AddBox(corners, area);
    };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        boxFrom(box->Center(), box->Size() * 0.5f);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A box around the sphere in the object's axes; scale is taken by the transform,
        // so the largest axis is undone here to keep the sphere's rule.
        const glm::vec3 scale = glm::max(glm::abs(t.LossyScale()), glm::vec3(1e-4f));
        // Example: radius 0.5 under scale (2, 1, 1) gives world = 1 and half extents (0.5, 1, 1),
        // which the transform turns back into (1, 1, 1). The small floor on the scale above keeps
        // the division from hitting zero.
        const float world = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
        boxFrom(sphere->Center(), glm::vec3(world) / scale);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        glm::vec3 half(capsule->Radius());
        // The height includes the round ends, so it can't be less than the diameter. Radius 0.5
        // and height 2 along y give (0.5, 1, 0.5); a height of 0.6 would still give 0.5 along y.
        half[std::clamp(capsule->Direction(), 0, 2)] = std::max(capsule->Height(), 2 * capsule->Radius()) * 0.5f;
        boxFrom(capsule->Center(), half);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        const int n = static_cast<int>(v.size());
        // Stops before an incomplete last triangle, and triangles with an index outside the vertex
        // list are skipped one by one, so the rest of the mesh still counts.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 || idx[i + 2] >= n) continue;
            glm::vec3 a = t.TransformPoint(v[idx[i]]), b = t.TransformPoint(v[idx[i + 1]]), c = t.TransformPoint(v[idx[i + 2]]);
            // Either winding counts: a floor is walkable whichever way it was authored.
            if (glm::cross(b - a, c - a).y < 0) std::swap(b, c);
            out.AddTriangle(a, b, c, area);
        }
    }
}

}  // namespace

// Each triangle gets three vertices of its own, nothing is shared. The three lists must grow
// together: areas[i] belongs to the indices from i * 3 on, and Build relies on that.
void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, int area) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

// Adds the box as twelve triangles facing outwards. Each row of kFaces lists a face's corners in
// ring order, so the diagonal from q[0] to q[2] splits it into two triangles that don't overlap.
void NavGeometry::AddBox(const glm::vec3 corners[8], int area) {
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z (in the box's own axes).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    glm::vec3 centre(0);
    for (int i = 0; i < 8; ++i) centre += corners[i];
    centre /= 8.0f;
    for (const auto& face : kFaces) {
        glm::vec3 q[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        // The direction from the box's centre to the face's middle is outwards whatever the
        // transform did, mirroring included. In an unrotated box the top face 2, 3, 7, 6 first
        // gives a normal along -y; swapping q[1] and q[3] makes it 2, 6, 7, 3 with the normal
        // along +y.
        const glm::vec3 mid = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        // Recast reads a triangle's up side from its winding: turn each face outwards.
        if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), mid - centre) < 0) std::swap(q[1], q[3]);
        AddTriangle(q[0], q[1], q[2], area);
        AddTriangle(q[0], q[2], q[3], area);
    }
}

// A borrowed pointer: null without a mesh, and dangling after the next Build, which replaces the
// state that owns it.
dtNavMesh* NavDetail::Access::Native(NavMesh& mesh) { return mesh.state_->mesh.get(); }

// Sums the segments between neighbouring corners. Starting at 1 makes an empty path or a single
// corner come out as 0.
float NavPath::Length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

// The state object exists from the start, only its members are null, so the other methods test
// those members and never state_ itself.
NavMesh::NavMesh(Scene& scene) : scene_(scene), state_(std::make_unique<NavDetail::MeshState>()) {}

// Agents can outlive the mesh, so those still in the list are told to let go of it. Null entries
// are slots that were freed.
NavMesh::~NavMesh() {
    for (NavMeshAgent* agent : agents_)
        if (agent) agent->Detached();
}

bool NavMesh::HasMesh() const { return state_->mesh != nullptr; }

NavGeometry NavMesh::CollectGeometry(const Scene& scene) {
    NavGeometry geometry;
    std::vector<Collider*> colliders;
    scene.CollectComponents(colliders);
    for (const Collider* collider : colliders) AddCollider(geometry, *collider);
    return geometry;
}

// Looks at built_ rather than HasMesh(): a build that had triangles but failed is not repeated on
// each use, which would cost the full attempt every time.
void NavMesh::EnsureBuilt() {
    if (!built_) Build();
}

// Falls back to the default config when there is no runtime, no content source or no such asset.
// The config is copied, so later changes to the asset have no effect until the next build.
bool NavMesh::Build() {
    NavMeshConfig settings;
    if (Runtime* runtime = Runtime::TryCurrent())
        if (ContentSource* content = runtime->Content())
            if (auto* shipped = dynamic_cast<NavMeshSettings*>(content->FindAsset(typeid(NavMeshSettings), "NavMeshSettings")))
                settings = shipped->Config();
    return Build(settings);
}

bool NavMesh::Build(const NavMeshConfig& settings) { return Build(CollectGeometry(scene_), settings); }

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshConfig& settings) {
    // A scene with no colliders yet (one being assembled by code) is looked at again on
    // next use; anything else stays as built until asked.
    built_ = geometry.TriangleCount() > 0;
    // Kept even if the build fails; AddAgent later sizes the crowd from maxAgents and agentRadius
    // in here.
    settings_ = settings;
    // Agents leave the old crowd and join the new one below.
    std::vector<NavMeshAgent*> agents;
    for (NavMeshAgent* agent : agents_)
        if (agent) {
            agent->Detached();
            agents.push_back(agent);
        }
    // The order matters: agents are detached while the old crowd still exists, then the list is
    // emptied, because its indices are slots of that crowd, and only then is the state replaced.
    agents_.clear();
    state_ = std::make_unique<NavDetail::MeshState>();

    // Each early return leaves the fresh state without a mesh, and the owning pointers free what
    // was made so far. The state is filled only at the end, so a mesh is never there without its
    // query.
    const bool made = [&] {
        if (geometry.TriangleCount() == 0) return false;
        const float cs = std::max(settings.cellSize, 0.01f);
        const float ch = std::max(settings.cellHeight, 0.01f);
        rcConfig cfg{};
        cfg.cs = cs;
        cfg.ch = ch;
        cfg.walkableSlopeAngle = std::clamp(settings.agentMaxSlope, 0.0f, 89.0f);
        // Recast counts in whole cells, and each value is rounded against the agent so it never
        // gets through where it doesn't fit. With 0.25 high and 0.2 wide cells, height 1.8 needs
        // ceil(7.2) = 8 cells, climb 0.4 allows floor(1.6) = 1, and radius 0.5 keeps ceil(2.5) = 3
        // away from walls.
        cfg.walkableHeight = static_cast<int>(std::ceil(std::max(settings.agentHeight, ch) / ch));
        cfg.walkableClimb = static_cast<int>(std::floor(std::max(settings.agentMaxClimb, 0.0f) / ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(std::max(settings.agentRadius, 0.0f) / cs));
        // World length turned into cells, while the two region areas below are plain cell counts
        // and so cover less ground with finer cells: 64 cells of 0.2 are 2.56 square units.
        cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        // Detour's own limit; dtCreateNavMeshData refuses polygons with more vertices.
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = cs * 6;
        cfg.detailSampleMaxError = ch;

        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const glm::vec3& v : geometry.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // Headroom above the highest geometry. A flat floor at y = 0 with agents 2 high gets
        // bounds from 0 to 2 instead of a volume without height.
        hi.y += settings.agentHeight;
        std::copy(&lo.x, &lo.x + 3, cfg.bmin);
        std::copy(&hi.x, &hi.x + 3, cfg.bmax);
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        // A grid this large is a mistake in the content (a ground of kilometres at a
        // fine cell size); building it would take seconds and gigabytes.
        if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL) return false;

        // Compared below with n.y / len, the cosine of the triangle's angle to the ground: flat
        // gives 1, a wall 0, and a 45 degree limit about 0.707. Clamping the angle to 89 keeps
        // this above 0, so walls and undersides fail the test.
        const float cosSlope = std::cos(glm::radians(cfg.walkableSlopeAngle));
        std::vector<unsigned char> areas(geometry.TriangleCount());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const glm::vec3& a = geometry.vertices[geometry.indices[i * 3]];
            const glm::vec3& b = geometry.vertices[geometry.indices[i * 3 + 1]];
            const glm::vec3& c = geometry.vertices[geometry.indices[i * 3 + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            // A triangle that is too steep, faces down or has no surface gets the null area but is
            // still rasterised, so it blocks. The sign of n.y comes from the winding, which is why
            // the soup's triangles are turned beforehand.
            areas[i] = len > 0 && n.y / len > cosSlope ? RecastArea(geometry.areas[i]) : RC_NULL_AREA;
        }

        rcContext ctx(false);
        std::unique_ptr<rcHeightfield, NavDetail::FreeHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
        // Reads the vertices as one run of floats, three to a vertex. Where surfaces meet in a
        // cell with tops no further apart than the climb, their areas are merged.
        if (!rcRasterizeTriangles(&ctx, &geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()),
                                  geometry.indices.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                                  cfg.walkableClimb))
            return false;
        // This filter has to come first. It can make blocked spans walkable again, such as a kerb
        // within climbing height, while the next two only take walkable spans away; run later, it
        // could undo the ledge filter.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, NavDetail::FreeCompact> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
        // Nothing below reads the solid voxels, so their memory goes before the next large
        // allocations. The compact field has to stay, since the detail mesh takes its heights from
        // it.
        solid.reset();
        // Shrinks the walkable area by the agent's radius, so that paths can treat an agent as a
        // point and still keep its body clear of walls.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
        // rcBuildRegions grows its regions from these distances, so this must run before it. The
        // border size of 0 there fits a mesh made of a single tile without neighbours.
        if (!rcBuildDistanceField(&ctx, *chf)) return false;
        if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

        std::unique_ptr<rcContourSet, NavDetail::FreeContours> contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return false;
        std::unique_ptr<rcPolyMesh, NavDetail::FreePolyMesh> poly(rcAllocPolyMesh());
        if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return false;
        std::unique_ptr<rcPolyMeshDetail, NavDetail::FreeDetail> detail(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
            return false;
        if (poly->npolys == 0) return false;

        // Our areas become Detour's area ids 0..15 and one flag bit each, which the
        // query filters' masks select.
        for (int i = 0; i < poly->npolys; ++i) {
            // Undoes the shift made by RecastArea: area 3 was stored as 4 and becomes 3 again. The
            // flags must be set too, since a polygon without any is rejected by each filter.
            const int area = poly->areas[i] == RC_NULL_AREA ? 0 : poly->areas[i] - 1;
            poly->areas[i] = static_cast<unsigned char>(area);
            poly->flags[i] = static_cast<unsigned short>(NavAreas::Mask(area));
        }

        dtNavMeshCreateParams params{};
        params.verts = poly->verts;
        params.vertCount = poly->nverts;
        params.polys = poly->polys;
        params.polyAreas = poly->areas;
        params.polyFlags = poly->flags;
        params.polyCount = poly->npolys;
        params.nvp = poly->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        // World units here, unlike the cell counts in cfg. The polygon vertices are still in
        // cells, and Detour places them with bmin, cs and ch.
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.agentMaxClimb;
        std::copy(poly->bmin, poly->bmin + 3, params.bmin);
        std::copy(poly->bmax, poly->bmax + 3, params.bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) return false;

        std::unique_ptr<dtNavMesh, NavDetail::FreeNavMesh> mesh(dtAllocNavMesh());
        // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds and frees it itself. If
        // init fails, ownership stays here, hence the dtFree.
        if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
            dtFree(data);
            return false;
        }
        std::unique_ptr<dtNavMeshQuery, NavDetail::FreeQuery> query(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(mesh.get(), kMaxNodes))) return false;
        // Moving the owner doesn't move the mesh object, so the pointer the query took in init
        // stays valid.
        state_->mesh = std::move(mesh);
        state_->query = std::move(query);
        return true;
    }();
    // Runs after a failed build as well; AddAgent then answers -1 because there is no mesh. The
    // local list is used since agents_ is filled anew as agents get their slots.
    for (NavMeshAgent* agent : agents) agent->Join();
    return made;
}

namespace {

void ConfigureCrowd(dtCrowd& crowd) {
    // One modest avoidance preset: a few adaptive samples per agent keep a crowd of
    // hundreds within a fraction of a millisecond.
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.5f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    // Preset 0 is the one AddAgent selects through obstacleAvoidanceType. Two rings of five
    // directions plus the centre make 11 velocities tried per agent, in one pass; raising the
    // depth repeats that around the best one.
    crowd.setObstacleAvoidanceParams(0, &params);
}

}  // namespace

// Puts the agent on the mesh point nearest `position`, not on `position` itself, and returns its
// slot. The result is -1 without a mesh, with no suitable polygon in reach, or when the crowd
// can't take it. The slot holds until the agent is removed or the crowd is replaced.
int NavMesh::AddAgent(NavMeshAgent& agent, const glm::vec3& position) {
    MeshState& state = *state_;
    if (!state.mesh) return -1;
    const std::uint32_t mask = static_cast<std::uint32_t>(agent.areaMask) & NavAreas::kAllAreas;
    dtQueryFilter filter;
    InitFilter(filter, mask);
    const float extents[3] = {std::max(kPlacementReach, agent.radius), std::max(kPlacementReach, agent.height),
                              std::max(kPlacementReach, agent.radius)};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be tested
    // as well.
    if (dtStatusFailed(state.query->findNearestPoly(&position.x, extents, &filter, &ref, nearest)) || !ref) return -1;

    // The crowd has a fixed capacity: a full one is rebuilt twice as large, its agents
    // keeping their places and destinations.
    const int active = AgentCount();
    if (!state.crowd || active + 1 > state.crowdCapacity) {
        // With maxAgents 4 the first crowd holds 8, and the ninth agent brings 16. The new agent
        // isn't in agents_ yet, hence active + 1.
        const int capacity = std::max({settings_.maxAgents, state.crowdCapacity * 2, active + 1, 8});
        std::unique_ptr<dtCrowd, NavDetail::FreeCrowd> crowd(dtAllocCrowd());
        const float maxRadius = std::max(settings_.agentRadius * 2, 1.0f);
        // Leaves before any agent is detached, so a failure here keeps the old crowd running as it
        // was.
        if (!crowd || !crowd->init(capacity, maxRadius, state.mesh.get())) return -1;
        ConfigureCrowd(*crowd);
        std::vector<NavMeshAgent*> moving;
        for (NavMeshAgent* other : agents_)
            if (other) {
                other->Detached();
                moving.push_back(other);
            }
        agents_.clear();
        state.crowd = std::move(crowd);
        state.crowdCapacity = capacity;
        // Crowd, capacity and filter slot 0 must be in place before the others join, since they
        // need a crowd with room for them. Their slots may change on the way.
        state.filterCount = 1;
        state.filterMasks[0] = NavAreas::kAllAreas;
        InitFilter(*state.crowd->getEditableFilter(0), NavAreas::kAllAreas);
        for (NavMeshAgent* other : moving) {
            other->Join();
        }
    }

    int filterSlot = -1;
    // Agents with equal masks share a filter slot. Once all slots are taken, a new mask falls back
    // to slot 0, and that agent is steered across every area.
    for (int i = 0; i < state.filterCount; ++i)
        if (state.filterMasks[i] == mask) filterSlot = i;
    if (filterSlot < 0 && state.filterCount < DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        filterSlot = state.filterCount++;
        state.filterMasks[filterSlot] = mask;
        InitFilter(*state.crowd->getEditableFilter(filterSlot), mask);
    }
    if (filterSlot < 0) filterSlot = 0;

    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    // Ranges grow with the body: radius 0.5 looks 4 units around for neighbours and walls and up
    // to 15 ahead when shortening its path.
    params.collisionQueryRange = params.radius * 8;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = static_cast<unsigned char>(filterSlot);
    const int slot = state.crowd->addAgent(nearest, &params);
    if (slot < 0) return -1;
    // The crowd picks the slot, so the list grows to reach it, with null for slots that hold no
    // agent.
    if (agents_.size() <= static_cast<std::size_t>(slot)) agents_.resize(slot + 1, nullptr);
    agents_[slot] = &agent;
    return slot;
}

// Clears the entry instead of erasing it: erasing would shift later agents away from their crowd
// slots. A slot of -1, from an agent that was never placed, is accepted.
void NavMesh::RemoveAgent(int slot) {
    if (slot < 0 || !state_->crowd) return;
    state_->crowd->removeAgent(slot);
    if (static_cast<std::size_t>(slot) < agents_.size()) agents_[slot] = nullptr;
}

int NavMesh::AgentCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a != nullptr; }));
}

namespace {

// Along the agent's corners to the end of its path; past the last corner Detour keeps
// (it looks a few corners ahead) the straight line to the target is added.
float RemainingAlong(const dtCrowdAgent& ag) {
    const glm::vec3 pos(ag.npos[0], ag.npos[1], ag.npos[2]);
    const float* end = ag.corridor.getTarget();
    const glm::vec3 target(end[0], end[1], end[2]);
    if (ag.ncorners == 0) return glm::distance(pos, target);
    float total = 0;
    glm::vec3 from = pos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const glm::vec3 corner(ag.cornerVerts[i * 3], ag.cornerVerts[i * 3 + 1], ag.cornerVerts[i * 3 + 2]);
        total += glm::distance(from, corner);
        from = corner;
    }
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) total += glm::distance(from, target);
    return total;
}

}  // namespace

// Works in three steps whose order matters: settings in, crowd step, results out. Speed,
// acceleration and radius are carried over each frame, while height and areaMask are taken only
// when an agent is added.
void NavMesh::Update(float dt) {
    MeshState& state = *state_;
    if (!state.crowd || dt <= 0) return;
    // Settings changed by gameplay since the last frame reach the crowd first.
    for (std::size_t slot = 0; slot < agents_.size(); ++slot) {
        NavMeshAgent* agent = agents_[slot];
        if (!agent) continue;
        const int idx = static_cast<int>(slot);
        const dtCrowdAgent* ag = state.crowd->getAgent(idx);
        dtCrowdAgentParams params = ag->params;
        const float maxSpeed = agent->isStopped ? 0.0f : std::max(agent->speed, 0.0f);
        // The parameters are written only when one of them differs, so an unchanged agent costs
        // just the comparison.
        if (params.maxSpeed != maxSpeed || params.maxAcceleration != agent->acceleration || params.radius != agent->radius) {
            params.maxSpeed = maxSpeed;
            params.maxAcceleration = std::max(agent->acceleration, 0.0f);
            params.radius = std::max(agent->radius, 0.01f);
            state.crowd->updateAgentParameters(idx, &params);
        }
        if (agent->isStopped && !agent->stoppedApplied_) {
            // Standing still means no drift either: the avoidance would otherwise push it.
            const float zero[3] = {0, 0, 0};
            // A velocity request replaces the agent's move target in the crowd. stoppedApplied_
            // makes it happen once per stop and records that the target has to be requested again.
            state.crowd->requestMoveVelocity(idx, zero);
            agent->stoppedApplied_ = true;
        } else if (!agent->isStopped && agent->stoppedApplied_) {
            agent->stoppedApplied_ = false;
            // The crowd forgot the target when the agent was stopped, so lifting the stop alone
            // would leave it standing.
            if (agent->destination_) agent->SetDestination(*agent->destination_);
        }
    }
    state.crowd->update(dt, nullptr);
    for (std::size_t slot = 0; slot < agents_.size(); ++slot) {
        NavMeshAgent* agent = agents_[slot];
        if (!agent) continue;
        const dtCrowdAgent* ag = state.crowd->getAgent(static_cast<int>(slot));
        float remaining = 0;
        if (agent->destination_) {
            // The crowd's state decides how far the remaining distance can be trusted. The default
            // case also takes agents that are stopped or have already arrived, since neither has a
            // valid target in the crowd any more.
            switch (ag->targetState) {
                case DT_CROWDAGENT_TARGET_VALID:
                    remaining = RemainingAlong(*ag);
                    // A partial path has moved the target to the reachable point nearest it.
                    agent->destination_ = glm::vec3(ag->corridor.getTarget()[0], ag->corridor.getTarget()[1],
                                                    ag->corridor.getTarget()[2]);
                    break;
                case DT_CROWDAGENT_TARGET_FAILED: remaining = 0; break;
                default:  // still being planned: the straight line is the best guess
                    remaining = glm::distance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), *agent->destination_);
            }
        }
        // Called before the arrival test, which reads destination_ afresh afterwards and so
        // respects a change made during the call.
        agent->Moved({ag->npos[0], ag->npos[1], ag->npos[2]}, {ag->vel[0], ag->vel[1], ag->vel[2]}, remaining, dt);
        // Detour slows down towards the end without ever quite arriving; an agent this
        // close stops, so it stands still on its destination.
        if (agent->destination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            remaining <= std::max(agent->stoppingDistance, kArrival))
            state.crowd->resetMoveTarget(static_cast<int>(slot));
    }
}

// Returns the point on the mesh the agent was sent to, or nothing if none lies in reach or the
// crowd refuses. This is the nearest point, not yet known to be reachable; Update corrects the
// destination once the path is planned.
std::optional<glm::vec3> NavMesh::RequestMove(int slot, const glm::vec3& target, std::uint32_t areaMask) {
    MeshState& state = *state_;
    if (slot < 0 || !state.crowd) return std::nullopt;
    dtQueryFilter filter;
    InitFilter(filter, areaMask);
    // A destination inside an obstacle (a stockpile, a tree) still counts: the nearest
    // walkable point around it is taken, first close by and then further out.
    for (const float reach : {2.0f, 8.0f, 32.0f}) {
        const float extents[3] = {reach, reach, reach};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusSucceed(state.query->findNearestPoly(&target.x, extents, &filter, &ref, nearest)) && ref) {
            if (!state.crowd->requestMoveTarget(slot, ref, nearest)) return std::nullopt;
            return glm::vec3(nearest[0], nearest[1], nearest[2]);
        }
    }
    return std::nullopt;
}

void NavMesh::StopMoving(int slot) {
    if (slot >= 0 && state_->crowd) state_->crowd->resetMoveTarget(slot);
}

std::optional<NavHit> NavMesh::SamplePosition(const glm::vec3& position, float maxDistance, std::uint32_t areaMask) const {
    // Written as a negation so that NaN is turned away along with zero and negative distances;
    // infinity is caught by the second test.
    if (!state_->query || !(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
    dtQueryFilter filter;
    InitFilter(filter, areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(state_->query->findNearestPoly(&position.x, extents, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    const glm::vec3 hit(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::distance(hit, position);
    // The search box reaches further than the sphere in its corners.
    if (distance > maxDistance) return std::nullopt;
    return NavHit{hit, distance};
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it. Each failure on the way returns a path without corners and with `complete`
// false.
NavPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask) const {
    NavPath path;
    dtNavMeshQuery* query = state_->query.get();
    if (!query) return path;
    dtQueryFilter filter;
    InitFilter(filter, areaMask);
    // The start is searched more tightly than the end, because a start far off the mesh means
    // nobody stands there, while a goal may lie inside an obstacle.
    const float startReach[3] = {kPlacementReach, 2 * kPlacementReach, kPlacementReach};
    const float endReach[3] = {4, 4, 4};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query->findNearestPoly(&from.x, startReach, &filter, &startRef, start)) || !startRef) return path;
    if (dtStatusFailed(query->findNearestPoly(&to.x, endReach, &filter, &endRef, end)) || !endRef) return path;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = query->findPath(startRef, endRef, start, end, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    // A partial path ends on the polygon nearest the goal; its end is that polygon's
    // point nearest the goal.
    if (polys[count - 1] != endRef) query->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    float straight[kMaxPathPolys * 3];
    int corners = 0;
    if (dtStatusFailed(query->findStraightPath(start, end, polys, count, straight, nullptr, nullptr, &corners, kMaxPathPolys)))
        return path;
    path.corners.reserve(corners);
    for (int i = 0; i < corners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    const glm::vec3 goal = glm::distance(to, glm::vec3(end[0], end[1], end[2])) < 4 ? to : glm::vec3(end[0], end[1], end[2]);
    // Complete means the last polygon is the goal's own, the search wasn't cut short, and the
    // snapped end lies within 4 units of `to`. The search box reaches further in its corners: an
    // end off by (3, 3, 3) is about 5.2 away, so its path is returned but not complete.
    path.complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT) && glm::distance(goal, to) < 4;
    return path;
}

// Walks the polygons tile by tile, so an edge between two polygons appears twice, once from each
// side. The points are those of the base polygons, without the finer heights of the detail mesh.
std::vector<std::pair<glm::vec3, glm::vec3>> NavMesh::Edges() const {
    std::vector<std::pair<glm::vec3, glm::vec3>> edges;
    const dtNavMesh* mesh = state_->mesh.get();
    if (!mesh) return edges;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // Tile slots that hold no data have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                // The modulo closes the outline: three vertices give the edges 0-1, 1-2 and 2-0.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                edges.push_back({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}});
            }
        }
    }
    return edges;
}

// Lists only agents with a planned path, so an entry's index is not a slot. Each entry begins with
// the agent's position and holds just the few corners the crowd looks ahead, not the whole route.
std::vector<std::vector<glm::vec3>> NavMesh::AgentPaths() const {
    std::vector<std::vector<glm::vec3>> paths;
    if (!state_->crowd) return paths;
    for (std::size_t slot = 0; slot < agents_.size(); ++slot) {
        if (!agents_[slot]) continue;
        const dtCrowdAgent* ag = state_->crowd->getAgent(static_cast<int>(slot));
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        std::vector<glm::vec3> corners{{ag->npos[0], ag->npos[1], ag->npos[2]}};
        for (int i = 0; i < ag->ncorners; ++i)
            corners.emplace_back(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        paths.push_back(std::move(corners));
    }
    return paths;
}

}  // namespace Engine
