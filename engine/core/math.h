/*
 * Supplies small value types for positions, directions, rotations and colours, with cheap
 * arithmetic inline and the costlier rotation work defined in math.cpp. Vec3 carries directions
 * and Quat turns them: a Quat times a Vec3 gives the rotated vector. The binary operators return
 * new values and leave their operands alone, while the compound ones assign through them.
 */
#pragma once
// Vectors, rotations and colours in the game's coordinates: metres and degrees,
// left-handed (+x right, +y up, +z forward); Euler angles apply z, then x, then y.
#include <cmath>

namespace eng {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    friend bool operator==(Vec3 a, Vec3 b) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    // Lengths up to 1e-6 give the zero vector instead of a division by almost nothing, so a caller
    // can test for a missing direction, as lookRotation() does.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-6f ? *this / l : Vec3{};
    }
    bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: cross(up, forward) is right and cross(forward, right) is up, the pairs
// lookRotation() builds its axes from. Swapping the operands flips the sign.
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped here or in the vector form, so it can extrapolate: from 2 to 4 at 1.5 gives 5.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The last step lands exactly on the target instead of passing it: from 1 towards 5 by 3 gives 4,
// then 5.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 delta = target - current;
    float length = delta.length();
    // From (0, 0, 0) towards (3, 4, 0) by 2.5 the length is 5, so half the delta is added, giving
    // (1.5, 2, 0).
    return length <= maxDelta || length < 1e-6f ? target : current + delta * (maxDelta / length);
}

// Turns from a towards b through the angle between them while the length goes linearly.
Vec3 slerp(Vec3 a, Vec3 b, float t);

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    // Rotation by z, then x, then y degrees.
    static Quat euler(Vec3 degrees);
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);

    Vec3 eulerAngles() const;  // each angle in [0, 360)
    // This is the conjugate, which equals the inverse just for a unit quaternion, such as euler()
    // builds.
    Quat inverse() const { return {-x, -y, -z, w}; }

    // a * b applies b first and then a, so a parent's rotation goes on the left of its child's.
    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    // Compares the stored components, so q and -q are unequal though they rotate alike; angle()
    // sees through that sign.
    friend bool operator==(Quat a, Quat b) = default;
};

float angle(Quat a, Quat b);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace eng
