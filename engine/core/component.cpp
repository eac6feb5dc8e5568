/*
 * Runs the parts of a component that act over time: enabling and disabling, sequences resumed
 * frame by frame, and operations called later by name. User code runs through guard(), and a
 * sequence whose guarded resume fails is stopped. Since that code may start, stop or cancel things
 * on the same component, the lists are handled so that they can change in the middle of a pass.
 * The world is told when a component gains a sequence or a delayed call.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/guard.h"
#include "engine/core/world.h"

namespace eng {

Component::Component() = default;

Component::~Component() {
    releaseSlot();
    if (world_) world_->forgetComponent(*this);
}

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name; }

std::string Component::describeForLog() const {
    return (object_ ? object_->name : std::string("?")) + "#" + (type_ ? type_->name : std::string("?"));
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even when the object is inactive or not yet created; only the hooks are
    // skipped.
    if (!object_ || !object_->activeInHierarchy() || !created_ || destroying_) return;
    if (enabled && !live_) {
        // Set before the hook runs, so an onEnable that disables the component again finds it live
        // and gets its onDisable.
        live_ = true;
        if (world_) world_->becameLive(*this);
        guard(this, "onEnable", [&] { onEnable(); });
    } else if (!enabled && live_) {
        live_ = false;
        guard(this, "onDisable", [&] { onDisable(); });
    }
}

bool Component::isActiveAndEnabled() const { return live_; }

// ---- sequences ----------------------------------------------------------------------

SequenceId Component::startSequence(Sequence sequence) {
    if (!object_ || !object_->activeInHierarchy() || destroying_) {
        logError(describeForLog() + ": a sequence cannot start while its object is inactive");
        return 0;
    }
    SequenceId id = nextSequenceId_++;
    // Held by pointer, so `running` stays valid if the first resume starts another sequence and
    // the vector grows.
    sequences_.push_back(std::make_unique<RunningSequence>(RunningSequence{id, std::move(sequence)}));
    RunningSequence& running = *sequences_.back();
    if (world_) world_->gotSequence(*this);
    // A counter, not a flag, because a sequence may start another while it is being resumed.
    // Stopped entries are erased only at zero, so none is destroyed while its own code is running.
    ++resuming_;
    bool ok = guard(this, "sequence", [&] { running.sequence.resume(); });
    --resuming_;
    if (!ok || running.sequence.done()) running.stopped = true;
    if (resuming_ == 0) std::erase_if(sequences_, [](auto& s) { return s->stopped; });
    return id;
}

void Component::stopSequence(SequenceId id) {
    for (auto& s : sequences_)
        if (s->id == id) s->stopped = true;
    if (resuming_ == 0) std::erase_if(sequences_, [](auto& s) { return s->stopped; });
}

void Component::stopAllSequences() {
    for (auto& s : sequences_) s->stopped = true;
    if (resuming_ == 0) sequences_.clear();
}

std::size_t Component::runningSequences() const {
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->stopped; }));
}

void Component::resumeSequences() {
    const Clock& clock = world_->clock();
    ++resuming_;
    // Sequences started during this pass wait for the next frame.
    for (std::size_t i = 0, n = sequences_.size(); i < n; ++i) {
        // Indexed up to the size at the start, since a resumed sequence may append to the vector
        // and invalidate iterators.
        RunningSequence& s = *sequences_[i];
        if (s.stopped || !s.sequence.ready(clock.time(), clock.realTime(), clock.frameCount())) continue;
        bool ok = guard(this, "sequence", [&] { s.sequence.resume(); });
        if (!ok || s.sequence.done()) s.stopped = true;
    }
    --resuming_;
    if (resuming_ == 0) std::erase_if(sequences_, [](auto& s) { return s->stopped; });
}

// ---- delayed calls ------------------------------------------------------------------

void Component::invoke(std::string_view op, float delay) { invokeRepeating(op, delay, 0); }

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    if (!type_ || !type_->op(op)) {
        logError(describeForLog() + ": no operation '" + std::string(op) + "' to call later");
        return;
    }
    // A rate of zero means the call runs once and is then removed.
    if (rate < 0) rate = 0;
    const Clock& clock = World::current().clock();
    // The current frame is stored so that even a delay of 0 waits for a later frame.
    delayedCalls_.push_back({std::string(op), clock.time() + std::max(0.0f, delay), rate, clock.frameCount()});
    if (world_) world_->gotDelayedCall(*this);
}

void Component::cancelInvoke() { delayedCalls_.clear(); }

void Component::cancelInvoke(std::string_view op) {
    std::erase_if(delayedCalls_, [&](const DelayedCall& c) { return c.op == op; });
}

bool Component::isInvoking(std::string_view op) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) { return c.op == op; });
}

void Component::runDueCalls() {
    const Clock& clock = world_->clock();
    // Earliest first; a repeating call fires at most once a frame and catches up later.
    for (;;) {
        auto due = delayedCalls_.end();
        for (auto it = delayedCalls_.begin(); it != delayedCalls_.end(); ++it) {
            // Skips calls scheduled or already fired this frame, and those not yet due; the small
            // margin absorbs rounding in the summed times.
            if (it->scheduledFrame >= clock.frameCount() || it->due > clock.time() + 1e-6) continue;
            if (due == delayedCalls_.end() || it->due < due->due) due = it;
        }
        if (due == delayedCalls_.end()) return;
        // Copied because the entry may be erased below, and the called operation may change the
        // list.
        std::string op = due->op;
        if (due->rate > 0) {
            // Advances from the planned time, not from now: a call due at 1.0 with rate 0.1 that
            // runs at 1.35 is next due at 1.1, so it fires again on the following frame.
            due->due += due->rate;
            due->scheduledFrame = clock.frameCount();
        } else {
            delayedCalls_.erase(due);
        }
        const OpInfo* info = type_->op(op);
        guard(this, op.c_str(), [&] { info->call(*this, Value{}); });
        // The operation may have destroyed this component and detached it from its object, so the
        // remaining calls are dropped. Otherwise the search starts afresh, as the list may have
        // changed.
        if (destroying_ && !object_) return;
    }
}

void Component::sendMessage(std::string_view op, const Value& arg, Receiver receiver) const {
    object_->sendMessage(op, arg, receiver);
}

}  // namespace eng
