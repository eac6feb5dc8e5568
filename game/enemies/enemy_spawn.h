/*
 * At start, works through four pairs of a count and a point in order. Each copy gets its own
 * random spot near the point and its own random template, then joins the scene as a root object.
 * The templates come from LevelManager's instance, which must be set before this component starts.
 */
#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace rotline {

// Fills a level with enemies once, when it starts: around each of four points, a
// number of copies of templates drawn from the level starter's AllZombies.
class Enemy_Spawn : public eng::Component {
public:
    eng::Ref<eng::SceneObject> ObjectToSpawn;
    // Copies to place around transformpoint1; at zero or less nothing is placed and the point is
    // not read, so it may stay empty. The other three pairs work alike.
    int NumberToSpawn1 = 0;
    int NumberToSpawn2 = 0;
    int NumberToSpawn3 = 0;
    int NumberToSpawn4 = 0;
    float Proximity = 0;
    float CheckRate = 0;
    float NextCheck = 0;
    eng::Ref<eng::Transform> transformpoint1;
    eng::Ref<eng::Transform> transformpoint2;
    eng::Ref<eng::Transform> transformpoint3;
    eng::Ref<eng::Transform> transformpoint4;
    eng::Ref<eng::Transform> PlayerTransform;
    eng::Vec3 SpawnPosition;
    // Indexes into AllZombies, one drawn for each copy. A repeated entry is drawn more often: {0,
    // 0, 3} favours template 0.
    std::vector<int> ZombiesIndexs;

    // Radius of the scatter around a point: one at x 50 gets its copies between x 40 and 60.
    static constexpr float kScatter = 10;

    void onStart() override;
    void SpawnObjectPoint(int NumSpawn, eng::Ref<eng::Transform> point);

    static void describe(eng::Describe<Enemy_Spawn>& d) {
        d.field("ObjectToSpawn", &Enemy_Spawn::ObjectToSpawn)
            .field("NumberToSpawn1", &Enemy_Spawn::NumberToSpawn1)
            .field("NumberToSpawn2", &Enemy_Spawn::NumberToSpawn2)
            .field("NumberToSpawn3", &Enemy_Spawn::NumberToSpawn3)
            .field("NumberToSpawn4", &Enemy_Spawn::NumberToSpawn4)
            .field("Proximity", &Enemy_Spawn::Proximity)
            .field("CheckRate", &Enemy_Spawn::CheckRate)
            .field("NextCheck", &Enemy_Spawn::NextCheck)
            .field("transformpoint1", &Enemy_Spawn::transformpoint1)
            .field("transformpoint2", &Enemy_Spawn::transformpoint2)
            .field("transformpoint3", &Enemy_Spawn::transformpoint3)
            .field("transformpoint4", &Enemy_Spawn::transformpoint4)
            .field("PlayerTransform", &Enemy_Spawn::PlayerTransform)
            .field("SpawnPosition", &Enemy_Spawn::SpawnPosition)
            .field("ZombiesIndexs", &Enemy_Spawn::ZombiesIndexs);
    }

private:
    // Returns the shared template itself, so the caller must copy it before changing anything.
    const eng::SceneObject& pickTemplate() const;
};

}  // namespace rotline
