#pragma once
// Our vectors and rotations map one to one onto Bullet's: both store the same
// components and rotate with the same formula, so handedness needs no flip.
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace eng {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace eng
