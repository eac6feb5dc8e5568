#pragma once
// The enabled components of one type in a world, for the kinds that systems look up
// every frame (cameras, canvases, touch controls): each keeps itself on the list while
// enabled, so finding them never walks the scenes. Order is the order of enabling.
#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

template <class T>
class EnabledList : public Service {
public:
    explicit EnabledList(World&) {}

    static void add(T& component) { worldOf(component).template service<EnabledList>().items_.push_back(&component); }
    static void remove(T& component) {
        if (auto* list = worldOf(component).template findService<EnabledList>()) std::erase(list->items_, &component);
    }
    // Not to be held across enabling or disabling one of them.
    static const std::vector<T*>& in(const World& world) {
        static const std::vector<T*> none;
        const auto* list = world.template findService<EnabledList>();
        return list ? list->items_ : none;
    }

private:
    static World& worldOf(T& component) { return *component.object().scene()->world(); }

    std::vector<T*> items_;
};

}  // namespace eng
