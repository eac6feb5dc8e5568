/*
 * Keeps the table of component classes, looked up by name or by C++ type. types_ owns the entries
 * and both maps point at them, so a TypeInfo keeps its address as more classes arrive. Storing and
 * lookups take the mutex; running the reset callbacks does not.
 */
#include "engine/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace eng {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence the free() below. Cutting after the last ::
    // turns eng::Transform into Transform.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::store(std::unique_ptr<TypeInfo> info) {
    std::lock_guard lock(mutex_);
    TypeInfo& ref = *info;
    // A class whose name is taken is still stored and found by type; just the name keeps leading
    // to the earlier class.
    if (byName_.count(ref.name)) logError("registry: [" + ref.name + "] two classes share this name; scene files get the first");
    else byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

TypeInfo* Registry::stored(const std::type_info& type) const {
    std::lock_guard lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(const std::type_info& type) const { return stored(type); }

void Registry::resetClassState() const {
    for (const auto& reset : resets_) reset();
}

}  // namespace eng
