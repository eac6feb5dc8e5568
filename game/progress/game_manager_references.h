#pragma once
#include <string>

#include "engine/core/describe.h"

namespace rotline {

// The first active object carrying the tag, in every loaded scene.
eng::SceneObject* findWithTag(const std::string& tag);

// Publishes the scene's tag names and the player to everything in it.
class GameManager_References : public eng::Component {
public:
    std::string PlayerTag;
    std::string Detect;
    std::string EnemyTag;
    static std::string _PlayerTag;
    static std::string _Detect;
    static std::string _EnemyTag;
    static eng::Ref<eng::SceneObject> _Player;

    void onEnable() override;

    static void describe(eng::Describe<GameManager_References>& d) {
        d.field("PlayerTag", &GameManager_References::PlayerTag)
            .field("Detect", &GameManager_References::Detect)
            .field("EnemyTag", &GameManager_References::EnemyTag);
    }
};

}  // namespace rotline
