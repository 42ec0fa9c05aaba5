/*
 * Keeps each tween's callbacks as linked lists of pool nodes, one list per CallbackKind, and turns
 * a failed user call into a report. AddCallback also sets the kind's bit in the hot callbackMask,
 * which playback tests before it calls Fire, so finding that there is nothing to call does not
 * need the cold record. Fire runs the nodes through Guarded and tells its caller whether the tween
 * survived them.
 */
#include "engine/tween/detail/TweenCore.h"

#include <optional>
#include <string_view>
#include <utility>

namespace Engine::TweenDetail {

namespace {

constexpr std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Sequence: return "Sequence";
        case Kind::Call: return "DelayedCall";
        default: return "Tween";
    }
}

constexpr std::string_view CodeName(UserCode code) {
    switch (code) {
        case UserCode::OnStart: return "OnStart";
        case UserCode::OnUpdate: return "OnUpdate";
        case UserCode::OnStepComplete: return "OnStepComplete";
        case UserCode::OnComplete: return "OnComplete";
        case UserCode::OnKill: return "OnKill";
        case UserCode::Getter: return "getter";
        case UserCode::Setter: return "setter";
        case UserCode::Ease: return "ease";
        case UserCode::Callback: return "callback";
    }
    return "callback";
}

constexpr UserCode CodeOf(CallbackKind kind) {
    switch (kind) {
        case kOnStart: return UserCode::OnStart;
        case kOnUpdate: return UserCode::OnUpdate;
        case kOnStepComplete: return UserCode::OnStepComplete;
        case kOnComplete: return UserCode::OnComplete;
        default: return UserCode::OnKill;
    }
}

}  // namespace

void TweenCore::ReportFailure(Kind kind, UserCode code, ObjectId target, const std::exception* error) {
    // A tween names its target like a hook names its component; one without a target
    // belongs to no object.
    std::optional<const Object*> owner;
    // Generation 0 means no target was set. With a target, owner is engaged even if Find answers
    // null, which keeps a destroyed object distinct from none.
    if (target.generation != 0) owner = Object::Find(target);
    ReportFailedCall(KindName(kind), CodeName(code), owner, error);
}



void TweenCore::AddCallback(std::uint32_t index, CallbackKind kind, TweenCallback callback) {
    if (!callback) return;
    const std::uint32_t n = pool_.NewNode(std::move(callback));
    Cold& c = pool_.cold[index];
    // Linking at the tail makes callbacks of one kind run in the order they were added.
    if (c.tail[kind] == kNone)
        c.head[kind] = n;
    else
        pool_.nodes[c.tail[kind]].next = n;
    c.tail[kind] = n;
    pool_.hot[index].callbackMask |= CallbackBit(kind);
    // kColdDirty outlives the kill in DoKill, so the slot is queued for teardown there instead of
    // being released at once.
    pool_.hot[index].flags |= kColdDirty;
}

bool TweenCore::Fire(std::uint32_t index, CallbackKind kind) {
    const Hot& h = pool_.hot[index];
    const Warm& w = pool_.warm[index];
    const std::uint32_t generation = w.generation;
    // Nodes of a live tween are never recycled, and ones added meanwhile are linked at
    // the tail, so walking on after a call is safe.
    for (std::uint32_t n = pool_.cold[index].head[kind]; n != kNone;) {
        CallbackNode& node = pool_.nodes[n];
        Guarded(index, CodeOf(kind), [&] { node.callback(); });
        // The link is read only after the call and this check, so a callback added to the same
        // kind by the last node still runs in this pass. False tells the caller to leave the
        // record alone.
        if (w.generation != generation || !(h.flags & kAlive)) return false;
        n = node.next;
    }
    return true;
}

}  // namespace Engine::TweenDetail
