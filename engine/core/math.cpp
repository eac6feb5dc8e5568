/*
 * Does the rotation maths behind Vec3 and Quat, in large part by converting to GLM types,
 * computing there and converting back. Angles enter and leave in degrees and are radians just
 * around the trigonometry. Inputs to acos and asin are clamped first, since rounding can push them
 * slightly past 1 and the result would be NaN.
 */
#include "engine/core/math.h"

#include <glm/gtc/quaternion.hpp>

namespace eng {

namespace {
// The glm::quat constructor takes w first while Quat stores it last, so the order changes here.
glm::quat toGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quat fromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

// fmod keeps the sign, so -90 stays -90 and then becomes 270. Values a hair under a full turn,
// such as 359.9999 left by rounding, drop to 0.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    return fromGlm(glm::angleAxis(degrees * kDegToRad, glm::normalize(toGlm(axis))));
}

Quat Quat::euler(Vec3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz, multiplied out (animation samples this a lot).
    const float hx = d.x * kDegToRad * 0.5f, hy = d.y * kDegToRad * 0.5f, hz = d.z * kDegToRad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() == 0) return identity();
    Vec3 r = cross(up, f).normalized();
    // An up parallel to forward gives a zero cross product, so r comes from the left axis instead:
    // forward (0, 1, 0) yields (0, 0, -1).
    if (r.sqrLength() == 0) r = cross(Vec3::right() * -1.0f, f).normalized();
    Vec3 u = cross(f, r);
    glm::mat3 m(toGlm(r), toGlm(u), toGlm(f));
    return fromGlm(glm::normalize(glm::quat_cast(m)));
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    float la = a.length(), lb = b.length();
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 da = a / la, db = b / lb;
    float d = dot(da, db);
    d = d > 1 ? 1 : (d < -1 ? -1 : d);
    float theta = std::acos(d);
    // The general formula divides by sin(theta), so almost parallel vectors blend linearly.
    if (theta < 1e-4f) return lerp(a, b, t);
    float length = la + (lb - la) * t;
    if (std::sin(theta) < 1e-4f) {
        // Opposite directions: any axis across both will do.
        Vec3 axis = cross(da, std::fabs(da.x) < 0.9f ? Vec3::right() : Vec3::up()).normalized();
        return Quat::angleAxis(theta * t * kRadToDeg, axis) * da * length;
    }
    float s = std::sin(theta);
    Vec3 dir = da * (std::sin((1 - t) * theta) / s) + db * (std::sin(t * theta) / s);
    return dir * length;
}

Quat Quat::slerp(Quat a, Quat b, float t) { return fromGlm(glm::slerp(toGlm(a), toGlm(b), t)); }

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): rotation matrix R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(toGlm(*this));
    // m[col][row]; forward column is m[2], up column is m[1].
    float sx = -m[2][1];
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float ex = std::asin(sx);
    float ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis, so z
    // becomes 0 and y carries the whole turn.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m[2][0], m[2][2]);
        ez = std::atan2(m[0][1], m[1][1]);
    } else {
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0;
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat operator*(Quat a, Quat b) { return fromGlm(toGlm(a) * toGlm(b)); }
Vec3 operator*(Quat q, Vec3 v) { return fromGlm(toGlm(q) * toGlm(v)); }

float angle(Quat a, Quat b) {
    // q and -q are the same rotation; fabs treats them alike and keeps the result within 0 to 180
    // degrees.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = d > 1 ? 1 : d;
    return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace eng
