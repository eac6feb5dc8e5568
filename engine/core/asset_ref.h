#pragma once
// A named asset in a scene file, written "KIND:NAME" ("sound:shot_rifle",
// "texture:black"). The modules that own each kind resolve the name when they use it;
// a kind with a `check(name)` (error text or "") refuses names that do not ship.
#include <string>

#include "engine/core/field_traits.h"

namespace eng {

template <class Kind>
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

template <class Kind>
struct FieldTraits<AssetRef<Kind>> : PlainFieldCopy<AssetRef<Kind>> {
    static void read(const nlohmann::json& j, AssetRef<Kind>& v, LoadContext& ctx) {
        const std::string prefix = std::string(Kind::prefix) + ":";
        if (j.is_null()) {
            v.name.clear();
        } else if (j.is_string() && j.get<std::string>().rfind(prefix, 0) == 0 && j.get<std::string>().size() > prefix.size()) {
            v.name = j.get<std::string>().substr(prefix.size());
            if constexpr (requires { Kind::check(v.name); }) {
                if (std::string problem = Kind::check(v.name); !problem.empty()) ctx.fail(problem);
            }
        } else {
            ctx.fail("expected \"" + prefix + "NAME\" or null");
        }
    }
    static nlohmann::json write(const AssetRef<Kind>& v, const DumpContext&) {
        if (v.name.empty()) return nullptr;
        return std::string(Kind::prefix) + ":" + v.name;
    }
};

struct TextureKind {
    static constexpr const char* prefix = "texture";
};
struct SoundKind {
    static constexpr const char* prefix = "sound";
    static std::string check(const std::string& name);  // engine/audio
};
using TextureRef = AssetRef<TextureKind>;
using SoundRef = AssetRef<SoundKind>;

}  // namespace eng
