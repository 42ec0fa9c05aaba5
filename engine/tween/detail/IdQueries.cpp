/*
 * Applies one operation to the tweens that carry a given string or integer id. The queries share
 * ForEachWithId, which scans the pool by index, passes over dead, nested and dying records and
 * counts the matches; each query supplies just the action.
 */
#include "engine/tween/detail/TweenCore.h"

namespace Engine::TweenDetail {

bool TweenCore::HasId(std::uint32_t index, const IdKey& key) const {
    const Cold& c = pool_.cold[index];
    return key.isInt ? c.idKind == 2 && c.intId == key.intId : c.idKind == 1 && c.stringId == key.stringId;
}

template <class F>
int TweenCore::ForEachWithId(const IdKey& key, F f) {
    SweepScope sweep(*this);
    // The action may run user code that creates tweens; records appended beyond this count are not
    // visited.
    const std::uint32_t count = pool_.Size();
    int hits = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Hot& h = pool_.hot[i];
        if (!(h.flags & kAlive) || (h.flags & (kNested | kKilling)) || !HasId(i, key)) continue;
        ++hits;
        f(i);
    }
    return hits;
}

int TweenCore::Kill(const IdKey& key, bool complete) {
    return ForEachWithId(key, [&](std::uint32_t i) {
        // Completing may already kill an auto-kill tween; DoKill then returns at its kAlive test.
        if (complete) DoComplete(i);
        DoKill(i, true);
    });
}

int TweenCore::Complete(const IdKey& key) {
    return ForEachWithId(key, [&](std::uint32_t i) { DoComplete(i); });
}

int TweenCore::Restart(const IdKey& key) {
    return ForEachWithId(key, [&](std::uint32_t i) { DoRestart(i, true); });
}

int TweenCore::Pause(const IdKey& key) {
    return ForEachWithId(key, [&](std::uint32_t i) {
        // A laned tween's position lives in the lane, so it must return to the record before
        // playing stops.
        Unlane(i);
        pool_.hot[i].flags &= ~kPlaying;
    });
}

int TweenCore::Play(const IdKey& key) {
    return ForEachWithId(key, [&](std::uint32_t i) {
        // A completed tween stays stopped here; DoRestart is what clears kComplete.
        if (!(pool_.hot[i].flags & kComplete)) pool_.hot[i].flags |= kPlaying;
    });
}

std::vector<Tween> TweenCore::Find(const IdKey& key) {
    std::vector<Tween> out;
    ForEachWithId(key, [&](std::uint32_t i) { out.push_back(HandleOf(i)); });
    return out;
}

bool TweenCore::IsTweening(const IdKey& key) {
    bool playing = false;
    ForEachWithId(key, [&](std::uint32_t i) { playing = playing || (pool_.hot[i].flags & kPlaying); });
    return playing;
}

}  // namespace Engine::TweenDetail
