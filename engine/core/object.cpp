/*
 * Gives each attached object a slot in one shared table when it is built and takes the slot back
 * when it is torn down. Freed slots are reused, the latest first. A per-thread count of open
 * detached scopes makes constructors skip the table, and being a count it lets scopes nest.
 */
#include "engine/core/object.h"

#include <vector>

namespace eng {

namespace {
using detail::Slot;

struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

thread_local int detachedScopes = 0;
}  // namespace

std::vector<Slot>& detail::slotTable() { return table().slots; }
DetachedObjects::DetachedObjects() { ++detachedScopes; }
DetachedObjects::~DetachedObjects() { --detachedScopes; }

Object::Object() {
    if (detachedScopes > 0) return;
    SlotTable& t = table();
    if (t.free.empty()) {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() { releaseSlot(); }

void Object::releaseSlot() {
    // Slot 0 means detached or already released, so the base destructor's second call does
    // nothing.
    if (slot_ == 0) return;
    SlotTable& t = table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    // Older handles to this slot stop matching; 0 is skipped on wraparound.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
    slot_ = 0;
}

namespace detail {
void throwDeadReference(const char* what) { throw DeadReference(std::string("use of ") + what); }
}  // namespace detail

}  // namespace eng
