#pragma once
// A multicast event of one handler type. A handler is (receiver, operation): the same
// pair subscribed twice is two entries; unsubscribing removes the most recent equal
// entry. Raising calls a snapshot in subscription order, so changes made during a
// raise count from the next one; handlers whose receiver is gone are skipped.
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace eng {

template <class... Args>
class Event {
public:
    template <class C>
    void subscribe(C* receiver, void (C::*operation)(Args...)) {
        handlers_.push_back(Handler{Ref<Object>(static_cast<Object*>(receiver)), keyOf<C>(operation),
                                    [receiver, operation](Args... args) { (receiver->*operation)(args...); }});
    }

    template <class C>
    void unsubscribe(C* receiver, void (C::*operation)(Args...)) {
        Key key = keyOf<C>(operation);
        Ref<Object> who(static_cast<Object*>(receiver));
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->receiver == who && it->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    void raise(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) {
            Object* receiver = h.receiver.get();
            if (!receiver) continue;
            guard(receiver, "event handler", [&] { h.call(args...); });
        }
    }

    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

private:
    struct Key {
        std::type_index type = typeid(void);
        unsigned char bytes[sizeof(void(Object::*)())] = {};
        friend bool operator==(const Key& a, const Key& b) {
            return a.type == b.type && std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
        }
    };
    struct Handler {
        Ref<Object> receiver;
        Key key;
        std::function<void(Args...)> call;
    };

    template <class C, class Fn>
    static Key keyOf(Fn operation) {
        static_assert(sizeof(Fn) <= sizeof(Key::bytes));
        Key key;
        key.type = typeid(C);
        std::memcpy(key.bytes, &operation, sizeof(Fn));
        return key;
    }

    std::vector<Handler> handlers_;
};

}  // namespace eng
