#pragma once
// Everything the engine hands out a handle to is an Object. A handle (Ref) is a slot
// index plus a generation: once the object is gone, or its slot reused, the handle
// reads as null instead of dangling.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    // The debug name used in log lines ("Player", "Player#weaponselector").
    virtual std::string describeForLog() const { return "object"; }

protected:
    // Derived destructors call this first so handles read null while they tear down.
    void releaseSlot();

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// While one lives on a thread, the objects built there take no handle (a Ref to one
// reads null) and leave the handle table, which is the main thread's, alone: a loader's
// worker builds throwaway components this way to read their fields.
class DetachedObjects {
public:
    DetachedObjects();
    ~DetachedObjects();
    DetachedObjects(const DetachedObjects&) = delete;
    DetachedObjects& operator=(const DetachedObjects&) = delete;
};

struct DeadReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Slot 0 stays empty so a zero handle is null. Main thread only.
std::vector<Slot>& slotTable();

// Every frame resolves thousands of handles, so this stays beside its callers.
inline Object* resolveSlot(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0) return nullptr;
    static std::vector<Slot>& slots = slotTable();
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
[[noreturn]] void throwDeadReference(const char* type);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = target;
            slot_ = o->slot();
            generation_ = o->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // Null when empty or dead. A handle is only ever made from a T (downcasts go through
    // as()), and a reused slot has a new generation, so a live target is still a T.
    T* get() const { return static_cast<T*>(detail::resolveSlot(slot_, generation_)); }
    // Null when dead or of another type.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    // True when the handle was never set (as opposed to pointing at something now gone).
    bool empty() const { return slot_ == 0; }
    void reset() { slot_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.slot_ == b.slot_ && a.generation_ == b.generation_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& checked() const {
        T* p = get();
        if (!p) detail::throwDeadReference(slot_ == 0 ? "an empty reference" : "a dead reference");
        return *p;
    }
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
