#pragma once
// The components one of the frame's passes visits, in the order the world first saw
// them, so a pass costs what its members cost rather than what the world holds. A pass
// behaves as a walk of the whole world would: a member joining ahead of the one being
// visited is visited too, one joining behind waits for the next pass, and one leaving
// leaves a gap until the frame ends.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class Roster {
public:
    // The bit of Component::rosters_ that says a component is on this roster.
    explicit Roster(std::uint8_t bit) : bit_(bit) {}

    bool holds(const Component& c) const { return (c.rosters_ & bit_) != 0; }

    void join(Component& c) {
        if (holds(c)) return;
        c.rosters_ |= bit_;
        if (entries_.empty() || entries_.back().index < c.worldIndex_) {
            entries_.push_back({c.worldIndex_, &c});
            return;
        }
        auto at = std::upper_bound(entries_.begin(), entries_.end(), c.worldIndex_,
                                   [](std::size_t index, const Entry& e) { return index < e.index; });
        auto position = static_cast<std::size_t>(at - entries_.begin());
        entries_.insert(at, {c.worldIndex_, &c});
        if (cursor_ != kIdle && position <= cursor_) ++cursor_;
    }

    void leave(Component& c) {
        if (!holds(c)) return;
        c.rosters_ &= static_cast<std::uint8_t>(~bit_);
        auto at = std::lower_bound(entries_.begin(), entries_.end(), c.worldIndex_,
                                   [](const Entry& e, std::size_t index) { return e.index < index; });
        if (at != entries_.end() && at->component == &c) {
            at->component = nullptr;
            ++gaps_;
        }
    }

    // Calls visit(Component&) for each member the world saw before the pass began
    // (index below `bound`).
    template <class F>
    void visit(std::size_t bound, F&& visit) {
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
            Entry e = entries_[cursor_];
            if (e.index >= bound) break;
            if (e.component) visit(*e.component);
        }
        cursor_ = kIdle;
    }

    // At the end of the frame: gaps closed, members no longer `wanted` let go, and
    // indices taken again when the world has renumbered its components.
    template <class Wanted>
    void tidy(bool renumbered, Wanted&& wanted) {
        std::erase_if(entries_, [&](Entry& e) {
            if (!e.component) return true;
            if (!wanted(*e.component)) {
                e.component->rosters_ &= static_cast<std::uint8_t>(~bit_);
                return true;
            }
            if (renumbered) e.index = e.component->worldIndex_;
            return false;
        });
        gaps_ = 0;
    }
    bool hasGaps() const { return gaps_ > 0; }

private:
    static constexpr std::size_t kIdle = std::numeric_limits<std::size_t>::max();
    struct Entry {
        std::size_t index;
        Component* component;
    };

    std::uint8_t bit_;
    std::vector<Entry> entries_;
    std::size_t gaps_ = 0;
    std::size_t cursor_ = kIdle;
};

}  // namespace eng
