#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace eng {

namespace {

// Limits the cylinder's segments and the plane's subdivisions. A plane at the limit has 257 * 257
// = 66049 vertices, already more than 16-bit indices could name.
constexpr int kMaxSegments = 256;

// The index the next vertex added will get, so it must be read before the vertices it is meant to
// number are pushed.
uint32_t index(const Mesh& m) { return static_cast<uint32_t>(m.vertices.size()); }

}  // namespace

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin
    // for a mesh that lies away from it.
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

bool Mesh::valid() const {
    if (indices.size() % 3 != 0) return false;
    // True when there are no indices, so an empty mesh is valid.
    return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
}

int Mesh::dropFacesTurnedFrom(const std::vector<glm::vec3>& eyes, float margin) {
    // Without eyes no triangle would count as seen and the mesh would lose them all. The valid()
    // check covers the unchecked vertex lookups below.
    if (eyes.empty() || !valid()) return 0;
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = vertices[indices[t]].position;
        const glm::vec3 n = glm::cross(vertices[indices[t + 1]].position - a, vertices[indices[t + 2]].position - a);
        const float length = glm::length(n);
        // Without a plane (no area) it draws nothing either way: it stays as it was.
        bool seen = !(length > 0.0f);
        // `n` is not of unit length, so the margin is scaled by `length` instead. With a length of
        // 4 and a margin of 0.01 the limit is -0.04: an eye 0.005 behind the plane gives -0.02,
        // and the triangle stays.
        for (size_t k = 0; k < eyes.size() && !seen; ++k) seen = glm::dot(n, eyes[k] - a) > -margin * length;
        if (seen) kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
    }
    const int dropped = static_cast<int>((indices.size() - kept.size()) / 3);
    indices = std::move(kept);
    return dropped;
}

std::vector<glm::vec3> Mesh::corners(const Bounds& box) {
    std::vector<glm::vec3> out;
    // The bits of k pick max or min for x, y and z: k = 5 (binary 101) gives max.x, min.y, max.z.
    for (int k = 0; k < 8; ++k)
        out.push_back({(k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y, (k & 4) ? box.max.z : box.min.z});
    return out;
}

std::shared_ptr<Mesh> Mesh::box(std::string name, const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Each face: its normal and two edge directions with u x v = normal, so the corners below wind
    // towards the outside.
    struct Face {
        glm::vec3 n, u, v;
    };
    static const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    static const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Face& f : faces) {
        // Four vertices for each face, 24 in all: neighbouring faces share places but not normals.
        // For size (2, 4, 6) the first corner of the +x face is (1, -1, 1) * half = (1, -2, 3).
        const uint32_t first = index(*m);
        for (const glm::vec2& c : corners)
            m->vertices.push_back({(f.n + f.u * c.x + f.v * c.y) * half, f.n, (c + 1.0f) * 0.5f});
        m->indices.insert(m->indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(std::string name, float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    segments = std::clamp(segments, 3, kMaxSegments);
    radius = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    const float step = 2.0f * std::numbers::pi_v<float> / segments;

    // Side: a ring of vertex pairs, the first one repeated at the end for the texture seam.
    const uint32_t side = index(*m);
    for (int i = 0; i <= segments; ++i) {
        const float a = step * i;
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        const float u = static_cast<float>(i) / segments;
        m->vertices.push_back({n * radius + glm::vec3(0, -h, 0), n, {u, 0.0f}});
        m->vertices.push_back({n * radius + glm::vec3(0, h, 0), n, {u, 1.0f}});
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom and top alternate, so the next pair starts two further on. At angle 0 the edges
        // of the first triangle run along +y and roughly +z, and y x z = x points away from the
        // axis.
        const uint32_t b0 = side + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        m->indices.insert(m->indices.end(), {b0, t0, b1, b1, t0, t1});
    }
    // Caps: a centre and a ring each.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const glm::vec3 n(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
        // The caps cannot reuse the side's vertices, whose normals point outwards and not along y.
        const uint32_t centre = index(*m);
        m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i < segments; ++i) {
            const float a = step * i;
            m->vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                                   n,
                                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo closes the ring: with 16 segments the last triangle joins ring vertex 15
            // to 0. No seam vertex is needed, as the cap's texture coordinates meet there.
            const uint32_t p0 = centre + 1 + i, p1 = centre + 1 + (i + 1) % segments;
            // Angles grow from x towards z, and x x z = -y, so centre, p0, p1 faces down. The top
            // cap swaps the two.
            if (cap == 0)
                m->indices.insert(m->indices.end(), {centre, p1, p0});
            else
                m->indices.insert(m->indices.end(), {centre, p0, p1});
        }
    }
    m->recalculateBounds();
    return m;
}

// The result refers to `mesh` itself or to a `lod` inside the chain, so it must not outlive
// either; copy it to keep the mesh alive.
const std::shared_ptr<Mesh>& Mesh::levelFor(const std::shared_ptr<Mesh>& mesh, float distance) {
    // A few steps at most: a chain that loops back on itself still ends.
    constexpr int kMostSteps = 4;
    const std::shared_ptr<Mesh>* at = &mesh;
    for (int k = 0; k < kMostSteps && *at && (*at)->lod && distance > (*at)->lodDistance; ++k) at = &(*at)->lod;
    return *at;
}

std::shared_ptr<Mesh> Mesh::withLod(std::shared_ptr<Mesh> mesh, std::shared_ptr<Mesh> light, float distance) {
    // A mesh standing in for itself would never get lighter.
    if (mesh && light != mesh) {
        mesh->lod = std::move(light);
        mesh->lodDistance = distance;
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::plane(std::string name, float width, float depth, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    const int n = std::clamp(subdivisions, 1, kMaxSegments);
    const float w = std::abs(width), d = std::abs(depth);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            m->vertices.push_back({{(u - 0.5f) * w, 0.0f, (v - 0.5f) * d}, {0, 1, 0}, {u, v}});
        }
    const uint32_t row = static_cast<uint32_t>(n + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Vertices lie row by row, n + 1 to a row. With 2 subdivisions the second square of
            // the first row has corners 1, 2, 4 and 5, and going p00, p01, p10 gives z x x = +y,
            // the upper side.
            const uint32_t p00 = j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            m->indices.insert(m->indices.end(), {p00, p01, p10, p10, p01, p11});
        }
    m->recalculateBounds();
    return m;
}

}  // namespace eng
