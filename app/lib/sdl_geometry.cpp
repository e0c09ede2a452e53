#include "app/lib/sdl_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {
namespace {

using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// Where a ray from the quad's centre, turned clockwise from 12 o'clock by `angle`, leaves the quad.
Vec2 RadialEdgePoint(float angle) {
  const Vec2 dir{std::sin(angle), -std::cos(angle)};
  const float t = 0.5f / std::max(std::fabs(dir.x), std::fabs(dir.y));
  return {0.5f + dir.x * t, 0.5f + dir.y * t};
}

void AddDisc(Mesh& mesh, Vec2 center, float radius, SDL_Color color) {
  const int segments = std::clamp(static_cast<int>(std::ceil(radius * kPi / 2)), 8, 64);
  const int middle = mesh.Add(center, color);
  const int first = static_cast<int>(mesh.vertices.size());
  for (int i = 0; i < segments; ++i) {
    const float angle = 2 * kPi * i / segments;
    mesh.Add({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)}, color);
  }
  for (int i = 0; i < segments; ++i) mesh.Triangle(middle, first + i, first + (i + 1) % segments);
}

}  // namespace

SDL_Color ToSdlColor(engine::Color color) {
  const auto c = engine::Color32::FromColor(color);
  return {c.r, c.g, c.b, c.a};
}

QuadFrame::QuadFrame(Vec2 center, float rotationDegrees)
    : center_(center), cos_(std::cos(rotationDegrees * kPi / 180)), sin_(std::sin(rotationDegrees * kPi / 180)) {}

Vec2 QuadFrame::ToOutput(Vec2 local) const {
  return {center_.x + local.x * cos_ - local.y * sin_, center_.y + local.x * sin_ + local.y * cos_};
}

void Mesh::Clear() {
  vertices.clear();
  indices.clear();
}

int Mesh::Add(Vec2 position, SDL_Color color, Vec2 uv) {
  vertices.push_back({{position.x, position.y}, color, {uv.x, uv.y}});
  return static_cast<int>(vertices.size()) - 1;
}

void Mesh::Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

std::vector<Vec2> FillShape(engine::DrawCommand::Fill fill, float amount) {
  using Fill = engine::DrawCommand::Fill;
  const std::vector<Vec2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (fill == Fill::None) return whole;
  if (!(amount > 0)) return {};  // also refuses NaN
  if (amount >= 1) return whole;
  switch (fill) {
    case Fill::Horizontal:
      return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
    case Fill::Vertical:
      return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
    case Fill::Radial360: {
      const float end = amount * 2 * kPi;
      std::vector<Vec2> fan{{0.5f, 0.5f}, {0.5f, 0}};
      // Corners of the quad lie at odd multiples of 45 degrees.
      for (int corner = 1; corner < 8; corner += 2) {
        const float angle = corner * kPi / 4;
        if (angle < end) fan.push_back(RadialEdgePoint(angle));
      }
      fan.push_back(RadialEdgePoint(end));
      return fan;
    }
    case Fill::None:
      break;
  }
  return whole;
}

void AddQuadShape(Mesh& mesh, const QuadFrame& frame, LocalRect rect, const std::vector<Vec2>& shape, SDL_Color color) {
  if (shape.size() < 3) return;
  auto add = [&](Vec2 uv) {
    return mesh.Add(frame.ToOutput({rect.x + uv.x * rect.w, rect.y + uv.y * rect.h}), color, uv);
  };
  const int first = static_cast<int>(mesh.vertices.size());
  for (Vec2 uv : shape) add(uv);
  const int count = static_cast<int>(shape.size());
  if (count > 4 || !frame.QuarterTurned()) {
    // Radial fills past a quarter are not convex, but every edge is seen from the first point.
    for (int i = 1; i + 1 < count; ++i) mesh.Triangle(first, first + i, first + i + 1);
    return;
  }
  // SDL's software renderer redraws two triangles that make an axis-aligned rectangle as a plain
  // rectangle copy, which loses a quarter turn of the texture; a fan from an inner point never
  // makes such a pair. (Elsewhere the pair is kept: the copy is exact where a fan shows seams.)
  Vec2 middle;
  for (Vec2 uv : shape) middle = middle + uv * (1.f / static_cast<float>(count));
  const int centre = add(middle);
  for (int i = 0; i < count; ++i) mesh.Triangle(centre, first + i, first + (i + 1) % count);
}

void AddPolyline(Mesh& mesh, const std::vector<Vec2>& points, float thickness, SDL_Color color, bool closed) {
  const float half = thickness * 0.5f;
  if (!(half > 0) || points.size() < 2) return;
  const std::size_t count = points.size();
  const std::size_t segments = closed ? count : count - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % count];
    const Vec2 d = b - a;
    const float length = d.Length();
    if (length < 1e-4f) continue;
    const Vec2 side{-d.y / length * half, d.x / length * half};
    const int v = mesh.Add(a + side, color);
    mesh.Add(b + side, color);
    mesh.Add(b - side, color);
    mesh.Add(a - side, color);
    mesh.Triangle(v, v + 1, v + 2);
    mesh.Triangle(v, v + 2, v + 3);
  }
  // Discs fill the wedges that open between segments at a bend.
  const std::size_t firstJoin = closed ? 0 : 1;
  const std::size_t lastJoin = closed ? count : count - 1;
  for (std::size_t i = firstJoin; i < lastJoin; ++i) AddDisc(mesh, points[i], half, color);
}

}  // namespace app
