/*
 * Turns a recipe text into a triangle mesh and keeps it for the rest of the run. On a miss,
 * MeshLibrary::get has parseRecipe split the text, build check kind and parameters, and one shape
 * function fill a Builder; then it adds the bounds. Failures come back as an empty optional with
 * the reason in `problem`, which get logs before it substitutes a box. The terrain mesh and
 * terrainHeight share TerrainShape, so the ground drawn and the ground queried change together.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Recipe {
    std::string kind;
    std::map<std::string, float, std::less<>> params;
};

// "kind" or "kind(key=value key=value)"; an empty result on a malformed text.
std::optional<Recipe> parseRecipe(std::string_view text, std::string& problem) {
    Recipe r;
    auto open = text.find('(');
    r.kind = std::string(text.substr(0, open));
    if (open == std::string_view::npos) return r;
    if (text.back() != ')') {
        problem = "missing ')'";
        return std::nullopt;
    }
    // The last character is ')' and lies after '(', so this length cannot go below zero. For
    // "plane(size=20)" open is 5 and the 7 characters "size=20" remain.
    std::string_view rest = text.substr(open + 1, text.size() - open - 2);
    while (!rest.empty()) {
        auto space = rest.find(' ');
        std::string_view pair = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        // Repeated spaces give empty pairs, which are skipped.
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        float value = 0;
        auto number = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The end check refuses trailing text such as "4m", and isfinite refuses "inf" and "nan",
        // which from_chars accepts.
        if (eq == std::string_view::npos || ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
            problem = "bad parameter '" + std::string(pair) + "'";
            return std::nullopt;
        }
        // A repeated key keeps its last value.
        r.params[std::string(pair.substr(0, eq))] = value;
    }
    return r;
}

class Builder {
public:
    Mesh mesh;
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    // Wound counter-clockwise seen from the side its normals point to, the side that is drawn.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Compares the face's cross product with the summed corner normals and swaps two corners
        // when they agree, so callers may pass corners in either order but must set the normals
        // first. A triangle with no area is left as it is.
        const auto &pa = mesh.vertices[a], &pb = mesh.vertices[b], &pc = mesh.vertices[c];
        if (dot(cross(pb.position - pa.position, pc.position - pa.position), pa.normal + pb.normal + pc.normal) > 0)
            std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // A grid of (columns+1) × (rows+1) vertices from `at(u, v)`, u and v in 0..1.
    template <class F>
    void grid(int columns, int rows, F&& at) {
        // Indices start after the vertices already there, so one Builder can hold several grids,
        // as box does with six.
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                auto [p, n] = at(static_cast<float>(i) / columns, static_cast<float>(j) / rows);
                vertex(p, n, {static_cast<float>(i) / columns, static_cast<float>(j) / rows});
            }
        auto w = static_cast<std::uint32_t>(columns + 1);
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rows); ++j)
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(columns); ++i) {
                std::uint32_t a = base + j * w + i;
                // The two halves of a cell share the diagonal from a + 1 to a + w.
                triangle(a, a + w, a + 1);
                triangle(a + 1, a + w, a + w + 1);
            }
    }
};

struct PointNormal {
    Vec3 p, n;
};

Mesh box() {
    Builder b;
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // u must not be parallel to n, or the cross product would vanish. The top face, n = (0, 1,
        // 0), takes u along x and gets v = (0, 0, -1). Each face has its own four vertices, so the
        // edges stay hard.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = cross(n, u);
        b.grid(1, 1, [&](float s, float t) { return PointNormal{n * 0.5f + u * (s - 0.5f) + v * (t - 0.5f), n}; });
    }
    return b.mesh;
}

// A surface of revolution about y; profile(t) gives radius and height, t from bottom to top.
template <class Profile>
Mesh lathe(int segments, int rings, Profile&& profile) {
    // The last column lies on the first but has u = 1 instead of 0; sharing those vertices would
    // squeeze the whole texture backwards into the last segment.
    Builder b;
    b.grid(segments, rings, [&](float s, float t) {
        auto [r, y, nr, ny] = profile(t);
        float a = s * 2 * kPi;
        return PointNormal{{r * std::cos(a), y, r * std::sin(a)}, Vec3{nr * std::cos(a), ny, nr * std::sin(a)}.normalized()};
    });
    return b.mesh;
}

struct Ring {
    float r, y, nr, ny;
};

Mesh sphere(int segments) {
    return lathe(segments, segments / 2, [](float t) {
        // t runs over latitude from -90 to 90 degrees, so both end rings shrink to a point.
        float a = (t - 0.5f) * kPi;
        return Ring{0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)};
    });
}

Mesh capsule(int segments) {
    // With 16 segments there are 9 rings and half is 4: rows 0 to 4 curve up from the bottom pole
    // to y = -0.5, and rows 5 to 9 go from y = 0.5 to the top pole.
    int rings = segments / 2 + 1;
    return lathe(segments, rings, [rings](float t) {
        // Half the rings on each cap, the straight part between them one ring tall.
        float k = t * rings, half = (rings - 1) / 2.f;
        float a = k <= half ? (k / half - 1) * kPi / 2 : k >= half + 1 ? (k - half - 1) / half * kPi / 2 : 0;
        float y = k <= half ? -0.5f : k >= half + 1 ? 0.5f : (k - half) - 0.5f;
        return Ring{0.5f * std::cos(a), y + 0.5f * std::sin(a), std::cos(a), std::sin(a)};
    });
}

Mesh cylinder(int segments) {
    Mesh m = lathe(segments, 1, [](float t) { return Ring{0.5f, t * 2 - 1, 1, 0}; });
    Builder caps;
    caps.mesh = std::move(m);
    for (float side : {-1.f, 1.f}) {
        // The caps get their own vertices with upright normals; sharing the side's would shade the
        // rim as if it were round.
        auto center = caps.vertex({0, side, 0}, {0, side, 0}, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
            auto p0 = caps.vertex({0.5f * std::cos(a0), side, 0.5f * std::sin(a0)}, {0, side, 0}, {0, 0});
            auto p1 = caps.vertex({0.5f * std::cos(a1), side, 0.5f * std::sin(a1)}, {0, side, 0}, {1, 0});
            caps.triangle(center, p0, p1);
        }
    }
    return caps.mesh;
}

Mesh plane(float size) {
    Builder b;
    b.grid(10, 10, [size](float s, float t) { return PointNormal{{(s - 0.5f) * size, 0, (t - 0.5f) * size}, {0, 1, 0}}; });
    return b.mesh;
}

Mesh quad() {
    Builder b;
    b.grid(1, 1, [](float s, float t) { return PointNormal{{s - 0.5f, t - 0.5f, 0}, {0, 0, -1}}; });
    return b.mesh;
}

// Smooth value noise of rolling hills, the same for the mesh and for height queries.
float hills(float x, float z, float seed) {
    // Gives each lattice point a repeatable value from 0 to 1. Negative coordinates wrap as
    // unsigned numbers, and the seed loses its fraction, so 3 and 3.7 make the same hills.
    auto hash = [seed](int i, int j) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u +
                          static_cast<std::uint32_t>(seed) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
    };
    // The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    // Needs floor rather than a plain cast: -0.5 belongs to cell -1, while a cast would put it in
    // cell 0 with a negative fraction.
    int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(z));
    float fx = smooth(x - i), fz = smooth(z - j);
    return lerp(lerp(hash(i, j), hash(i + 1, j), fx), lerp(hash(i, j + 1), hash(i + 1, j + 1), fx), fz);
}

struct TerrainShape {
    float size = 200, height = 4, seed = 1, cells = 64;
    // Lattice points lie 25 units apart, and heights stay between 0 and `height` because hills
    // does.
    float at(float x, float z) const { return height * hills(x / 25, z / 25, seed); }
};

Mesh terrain(const TerrainShape& t) {
    Builder b;
    int cells = static_cast<int>(t.cells);
    float step = t.size / cells;
    b.grid(cells, cells, [&](float s, float u) {
        float x = (s - 0.5f) * t.size, z = (u - 0.5f) * t.size;
        // The normal comes from the height difference one step to each side. At the border this
        // samples beyond the mesh, which works because the hills have no edge.
        Vec3 n = Vec3{t.at(x - step, z) - t.at(x + step, z), 2 * step, t.at(x, z - step) - t.at(x, z + step)}.normalized();
        return PointNormal{{x, t.at(x, z), z}, n};
    });
    for (auto& v : b.mesh.vertices) v.uv = v.uv * (t.size / 4);  // a texture tile every 4 m
    return b.mesh;
}

// A missing key is a success and leaves the caller's default in `value`; only a number outside lo
// to hi, both allowed, fails and fills `problem`.
bool take(const Recipe& r, const char* key, float& value, float lo, float hi, std::string& problem) {
    auto it = r.params.find(key);
    if (it == r.params.end()) return true;
    if (it->second < lo || it->second > hi) {
        problem = std::string(key) + " must be from " + std::to_string(static_cast<int>(lo)) + " to " +
                  std::to_string(static_cast<int>(hi));
        return false;
    }
    value = it->second;
    return true;
}

std::optional<TerrainShape> terrainShape(const Recipe& r, std::string& problem) {
    TerrainShape t;
    if (take(r, "size", t.size, 1, 10000, problem) && take(r, "height", t.height, 0, 1000, problem) &&
        take(r, "seed", t.seed, 0, 1e6f, problem) && take(r, "cells", t.cells, 1, 512, problem))
        return t;
    return std::nullopt;
}

std::optional<Mesh> build(const Recipe& r, std::string& problem) {
    // A new kind needs an entry here and a branch below, as a kind that matches no branch is built
    // as terrain.
    static const std::map<std::string, std::vector<std::string>, std::less<>> keys = {
        {"box", {}},
        {"quad", {}},
        {"plane", {"size"}},
        {"sphere", {"segments"}},
        {"capsule", {"segments"}},
        {"cylinder", {"segments"}},
        {"terrain", {"size", "height", "seed", "cells"}}};
    auto known = keys.find(r.kind);
    if (known == keys.end()) {
        problem = "unknown recipe '" + r.kind + "'";
        return std::nullopt;
    }
    for (const auto& [key, _] : r.params)
        if (std::find(known->second.begin(), known->second.end(), key) == known->second.end()) {
            problem = "unknown parameter '" + key + "'";
            return std::nullopt;
        }
    float segments = 16, size = 10;
    // Runs for every kind, since absent keys pass. A terrain's size is checked again in
    // terrainShape, with a lowest value of 1.
    if (!take(r, "segments", segments, 4, 256, problem) || !take(r, "size", size, 0.01f, 10000, problem)) return std::nullopt;
    // Rounds down to an even count, so 17 becomes 16.
    int n = static_cast<int>(segments) / 2 * 2;
    if (r.kind == "box") return box();
    if (r.kind == "quad") return quad();
    if (r.kind == "plane") return plane(size);
    if (r.kind == "sphere") return sphere(n);
    if (r.kind == "capsule") return capsule(n);
    if (r.kind == "cylinder") return cylinder(n);
    auto shape = terrainShape(r, problem);
    if (!shape) return std::nullopt;
    return terrain(*shape);
}

}  // namespace

// The sphere encloses the bounding box, so no vertex lies outside it: a 1 m box gets a radius of
// about 0.87. No vertices give a zero centre and radius.
void Mesh::computeBounds() {
    Vec3 lo = vertices.empty() ? Vec3{} : vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    center = (lo + hi) * 0.5f;
    radius = (hi - lo).length() * 0.5f;
}

const Mesh& MeshLibrary::get(std::string_view name) {
    // Keyed by the exact text, so "sphere" and "sphere(segments=16)" are separate meshes. Nothing
    // is erased, so returned references stay valid while the map lives.
    static std::unordered_map<std::string, Mesh> meshes;
    std::string key(name.empty() ? "box" : name);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    std::string problem;
    auto recipe = parseRecipe(key, problem);
    std::optional<Mesh> mesh = recipe ? build(*recipe, problem) : std::nullopt;
    if (!mesh) {
        logError("mesh: [" + key + "] " + problem + ", using a magenta box");
        mesh = box();
        mesh->fallback = true;
    }
    mesh->computeBounds();
    // Round recipes keep a coarser cousin for the distance (the map's nodes stay put).
    float segments = 16;
    // The count is halved and rounded down to even, so 256 leads to 128, 64, 32, 16 and 8, each
    // made by a nested get. Below 12 the chain ends, and the smallest count asked for is 6, within
    // the allowed range.
    if (recipe && (recipe->kind == "sphere" || recipe->kind == "capsule" || recipe->kind == "cylinder") &&
        take(*recipe, "segments", segments, 4, 256, problem) && segments >= 12)
        mesh->coarser = &get(recipe->kind + "(segments=" + std::to_string(static_cast<int>(segments) / 4 * 2) + ")");
    return meshes.emplace(key, std::move(*mesh)).first->second;
}

// Takes x and z in the mesh's own coordinates, with the centre at 0. It parses the recipe on each
// call and gives 0, without a log line, for a bad recipe or another kind. Between grid points the
// flat triangles can differ slightly from this smooth height.
float terrainHeight(std::string_view recipe, float x, float z) {
    std::string problem;
    auto r = parseRecipe(recipe, problem);
    auto shape = r && r->kind == "terrain" ? terrainShape(*r, problem) : std::nullopt;
    return shape ? shape->at(x, z) : 0;
}

}  // namespace eng
