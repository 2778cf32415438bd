// The renderer's frame, pass by pass:
//   Collect      mesh renderers, lights and particle systems of active objects
//   Lights       key, fill, ambient and spots in shader terms
//   PrepareCamera       cull and sort into batches -> build all instance data
//   AddPreparedCamera   the camera's share of the frame's digest
//   DrawPreparedCamera  one upload -> opaque batches -> sky -> contact shadows ->
//                       transparent items (farthest first) -> particles
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/render/renderer_internals.h"
#include "platform/render/shader_sources.h"

namespace gridlot {

namespace {

// Each layout is a multiple of four because DrawInstanced cuts an instance into four-float
// attributes: 20 floats give five, 24 give six and 12 give three.
constexpr int kSurfaceFloats = 20;   // model matrix, colour
constexpr int kBlobFloats = 24;      // model matrix, colour, extra
constexpr int kParticleFloats = 12;  // centre + size, colour, shape
// What a light of intensity 1 adds to a face turned to it, next to an ambient of about 0.6.
constexpr float kLightUnit = 0.5f;

// The matrix is stored column by column, so its 16 floats in memory order fill four consecutive
// attributes, one column each.
void AppendMatrix(std::vector<float>& out, const Matrix4x4& matrix) {
  const float* values = &matrix.m[0][0];
  out.insert(out.end(), values, values + 16);
}

void AppendColor(std::vector<float>& out, Color color) { out.insert(out.end(), {color.r, color.g, color.b, color.a}); }

// Columns 0 and 2 of a world matrix are the object's x and z axes in world space; their lengths
// carry its scale.
Vector3 ColumnOf(const Matrix4x4& matrix, int column) {
  return {matrix.m[column][0], matrix.m[column][1], matrix.m[column][2]};
}

Vector3 Rgb(Color color, float intensity) { return {color.r * intensity, color.g * intensity, color.b * intensity}; }
Vector3 LightRgb(Color color, float intensity) { return Rgb(color, intensity * kLightUnit); }

// GL gives location -1 for a uniform the program does not have, so that value is skipped.
void SetVector3(GLint location, Vector3 value) {
  if (location >= 0) glUniform3f(location, value.x, value.y, value.z);
}

// Blended output keeps a true coverage alpha, so captures composite correctly.
void UseBlending() {
  glEnable(GL_BLEND);
  // Alpha takes GL_ONE as its source factor: a half-transparent surface over an empty pixel leaves
  // alpha 0.5, where GL_SRC_ALPHA would square it to 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Must run before PrepareCamera, which sorts these items. The lists hold plain pointers into the
// engine's objects, so they serve only while those objects and components stay alive.
void Renderer::Internals::Collect(const Engine& engine) {
  items.clear();
  lights.clear();
  particleSystems.clear();
  for (const auto& object : engine.objects()) {
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    bool have_matrix = false;
    Matrix4x4 world;
    for (const auto& component : object->components()) {
      if (!component->enabled()) continue;
      if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
        const SharedMesh& mesh = renderer->mesh();
        // The later passes use mesh and material without checking for null, so items lacking
        // either are dropped here.
        if (!mesh || mesh->indices.empty() || !renderer->sharedMaterial()) continue;
        // The world matrix is worked out at the object's first drawable mesh and shared by its
        // other ones; objects with nothing to draw skip the cost.
        if (!have_matrix) world = object->transform().localToWorldMatrix(), have_matrix = true;
        const SharedMesh& coarse = renderer->lowDetailMesh();
        // An empty coarse mesh is stored as null, so MeshToDraw falls back to the full one.
        items.push_back({renderer, &mesh, coarse && !coarse->indices.empty() ? &coarse : nullptr, renderer->lowDetailBelowPixels(),
                         renderer->sharedMaterial().get(), world, mesh->bounds().Transformed(world),
                         renderer->castShadows});
      } else if (const auto* light = dynamic_cast<const Light*>(component.get())) {
        lights.push_back(light);
      } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
        if (particles->particleCount() > 0) particleSystems.push_back(particles);
      }
    }
  }
}

// The settings are the starting point; the first directional light in collection order replaces
// the key and the second the fill. Further directional lights have no effect, nor do spots after
// the fourth.
FrameLights Renderer::Internals::Lights(const LightingSettings& settings) const {
  FrameLights out;
  out.keyDirection = settings.keyDirection;
  out.keyColor = LightRgb(settings.keyColor, settings.keyIntensity);
  out.fillDirection = settings.fillDirection;
  out.fillColor = LightRgb(settings.fillColor, settings.fillIntensity);
  out.sky = Rgb(settings.skyAmbient, 1);
  out.ground = Rgb(settings.groundAmbient, 1);
  int directional = 0;
  for (const Light* light : lights) {
    const Transform* transform = light->transform();
    if (light->type == LightType::Directional) {
      const Vector3 direction = transform->forward().normalized();
      const Vector3 color = LightRgb(light->color, light->intensity);
      if (directional == 0) out.keyDirection = direction, out.keyColor = color;
      if (directional == 1) out.fillDirection = direction, out.fillColor = color;
      ++directional;
    } else if (out.spotCount < 4) {
      const int i = out.spotCount++;
      const Vector3 position = transform->position(), forward = transform->forward().normalized();
      // The cone is kept as cosines of half the angle, so the inner value is the larger: a
      // spotAngle of 60 degrees gives outer cos 30 = 0.866 and inner cos 21 = 0.934.
      const float outer = std::cos(light->spotAngle * 0.5f * Mathf::Deg2Rad);
      const float inner = std::cos(light->spotAngle * 0.5f * 0.7f * Mathf::Deg2Rad);
      const Vector3 color = LightRgb(light->color, light->intensity);
      const float position_range[4] = {position.x, position.y, position.z, light->range};
      const float direction_cone[4] = {forward.x, forward.y, forward.z, outer};
      const float color_inner[4] = {color.x, color.y, color.z, inner};
      // Each spot fills three groups of four floats, with range, outer and inner cosine in the
      // fourth places, matching the vec4 arrays that SetLightUniforms uploads.
      std::copy(position_range, position_range + 4, out.spotPosition + i * 4);
      std::copy(direction_cone, direction_cone + 4, out.spotDirection + i * 4);
      std::copy(color_inner, color_inner + 4, out.spotColor + i * 4);
    }
  }
  // Without this the default fill would still shine beside the scene's single light. Ambient is
  // kept either way.
  if (directional == 1) out.fillColor = Vector3::zero();  // one light placed by the scene is the only one
  return out;
}

void Renderer::Internals::DrawBackground(Color top, Color bottom, RenderStats& stats) {
  // After the opaque pass, so the sky is shaded only where it shows.
  glEnable(GL_DEPTH_TEST);
  // The sky lies at the far plane, the same depth as a cleared pixel, so the test has to accept
  // equal depth; a strict less would reject the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  background.Use();
  glUniform3f(background.Uniform("u_top"), top.r, top.g, top.b);
  glUniform3f(background.Uniform("u_bottom"), bottom.r, bottom.g, bottom.b);
  // A core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Replaces the whole buffer with the current instanceData, so it must follow BuildInstanceData and
// come before the draws that use those offsets.
void Renderer::Internals::UploadInstances() {
  const GLsizeiptr bytes = GLsizeiptr(instanceData.size() * sizeof(float));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  if (bytes > instanceCapacity) {
    // At least doubling keeps reallocation rare: with room for 1000 bytes, a need of 1200 grows it
    // to 2000, and a need of 5000 to exactly 5000.
    instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old contents so the driver need not wait for the previous frame.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData.data());
}

// `first_float` counts floats, not bytes or instances. The attribute pointers are set again for
// each call, which is how several batches share one buffer without a base-instance draw.
void Renderer::Internals::DrawInstanced(const GpuMesh& mesh, size_t first_float, int count, InstanceLayout layout,
                                        RenderStats& stats) {
  using namespace shader_sources;
  glBindVertexArray(mesh.vertexArray);
  // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer has to
  // be bound before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const int floats = layout == InstanceLayout::Surface ? kSurfaceFloats
                     : layout == InstanceLayout::Blob  ? kBlobFloats
                                                       : kParticleFloats;
  const int vectors = floats / 4;
  const GLsizei stride = GLsizei(floats * sizeof(float));
  // All six slots are visited because the vertex array remembers its enabled attributes: a mesh
  // drawn earlier with a wider layout would otherwise keep reading slots this one does not fill.
  for (int i = 0; i < 6; ++i) {
    const GLuint location = GLuint(kModelColumn0 + i);
    if (i < vectors) {
      glEnableVertexAttribArray(location);
      // For a surface instance starting at float 40 the colour is vector 4, at byte (40 + 16) * 4
      // = 224, and the next instance's colour lies 80 bytes on.
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>((first_float + size_t(i) * 4) * sizeof(float)));
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(location, 1);
    } else {
      glDisableVertexAttribArray(location);
    }
  }
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.drawCalls;
  stats.triangles += mesh.indexCount / 3 * count;
}

void Renderer::Internals::SetLightUniforms(ShaderProgram& program, const FrameLights& lights) {
  // The eye comes from the prepared view, so PrepareCamera must have run for the camera being
  // drawn. The program must already be in use, as glUniform calls act on the current one.
  SetVector3(program.Uniform("u_cameraPosition"), view_.eye);
  SetVector3(program.Uniform("u_keyDirection"), lights.keyDirection);
  SetVector3(program.Uniform("u_keyColor"), lights.keyColor);
  SetVector3(program.Uniform("u_fillDirection"), lights.fillDirection);
  SetVector3(program.Uniform("u_fillColor"), lights.fillColor);
  SetVector3(program.Uniform("u_skyColor"), lights.sky);
  SetVector3(program.Uniform("u_groundColor"), lights.ground);
  glUniform1i(program.Uniform("u_spotCount"), lights.spotCount);
  // Entries of the spot arrays past spotCount are never filled in, so just the used ones are sent.
  if (lights.spotCount > 0) {
    glUniform4fv(program.Uniform("u_spotPosition"), lights.spotCount, lights.spotPosition);
    glUniform4fv(program.Uniform("u_spotDirection"), lights.spotCount, lights.spotDirection);
    glUniform4fv(program.Uniform("u_spotColor"), lights.spotCount, lights.spotColor);
  }
}

// Leaves the view, batches and instance data in members for the digest, planning and drawing calls
// that follow; preparing another camera overwrites them. The targets must already have the frame's
// size, since their height sets the pixel scale.
void Renderer::Internals::PrepareCamera(const Camera& camera, const FrameLights& lights, const ShadowSettings& shadows) {
  const Transform* transform = camera.transform();
  view_.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  view_.frustum = Frustum(view_.viewProjection);
  view_.eye = transform->position();
  view_.forward = transform->forward();
  view_.right = transform->right();
  view_.up = transform->up();
  view_.orthographic = camera.orthographic;
  // At 1080 pixels high, a 60 degree field of view gives 1080 / (2 * tan 30) = about 935 pixels
  // per unit at distance 1; an orthographic size of 5 gives 108 at any distance.
  view_.pixelsPerUnit =
      camera.orthographic
          ? float(targets.height()) / (2 * std::max(1e-4f, camera.orthographicSize))
          : float(targets.height()) / (2 * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad));
  SortIntoBatches(view_);
  BuildInstanceData(view_, lights, shadows);
}

void Renderer::Internals::AddPreparedView(FrameSignature& signature) const {
  signature.Add(view_.viewProjection);
  const Vector3 axes[4] = {view_.eye, view_.forward, view_.right, view_.up};
  signature.Add(axes);
}

// Instance data tells where things are and their colours but not which mesh they use, so mesh ids,
// lighting and counts are added too. Take the digest before PreparePart, which replaces that data.
void Renderer::Internals::AddPreparedCamera(FrameSignature& signature) const {
  AddPreparedView(signature);
  signature.AddBytes(instanceData.data(), instanceData.size() * sizeof(float));
  for (size_t b : batchOrder) {
    const uint64_t mesh[3] = {(*batches[b].mesh)->id(), batches[b].lit ? 1u : 0u, batches[b].items.size()};
    signature.Add(mesh);
  }
  const uint64_t counts[3] = {uint64_t(blobCount), transparent.size(), particleOrder.size()};
  signature.Add(counts);
  for (const SceneItem* item : transparent) {
    signature.Add((*item->mesh)->id());
    // The overlay's hole is set through uniforms and is absent from the instance data; without
    // these values a moving light would look like an unchanged frame. Keep this list in step with
    // DrawTransparent.
    if (item->material->kind() != ShaderKind::DarkOverlay) continue;
    const Vector4 light = item->material->GetVector("_Player1_Pos");
    const float overlay[7] = {light.x, light.y, light.z, light.w, item->material->GetFloat("_FogRadius", 0.0f),
                              item->material->GetFloat("_FogMaxRadius", 0.0f),
                              item->material->GetFloat("_ColorAlpha", 1.0f)};
    signature.Add(overlay);
  }
}

void Renderer::Internals::DrawPreparedCamera(const FrameLights& lights, const Color* sky, RenderStats& stats,
                                             ScenePart part) {
  UploadInstances();
  const float* vp = &view_.viewProjection.m[0][0];
  DrawOpaque(part == ScenePart::Still ? keepSurface : surface, vp, lights, stats);
  // Shadows, overlays and particles blend with what lies behind them, so they wait for the Moving
  // part, when the target holds the whole opaque picture.
  if (part == ScenePart::Still) return;
  // The sky has to come before the blended passes: they write no depth, so a later sky would pass
  // the depth test there and paint over them.
  if (sky) DrawBackground(sky[0], sky[1], stats);
  glDepthMask(GL_FALSE);
  UseBlending();
  DrawShadowBlobs(vp, stats);
  DrawTransparent(vp, stats);
  DrawParticles(vp, stats);
  // glClear obeys the depth mask, so leaving it off would stop the next depth clear from doing
  // anything.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Estimates the item's largest side in pixels. A 0.5 unit object 20 units away at 935 pixels per
// unit covers about 23 pixels, so a threshold of 30 picks the coarse mesh.
const SharedMesh* Renderer::Internals::MeshToDraw(const SceneItem& item, const CameraView& view) const {
  if (!item.lowDetail) return item.mesh;
  const Vector3 size = item.bounds.size();
  // The floor avoids a division by zero when the eye sits at the item's centre; the huge result
  // then picks the full mesh.
  const float distance = view.orthographic ? 1.0f : std::max(1e-3f, (item.bounds.center - view.eye).magnitude());
  const float pixels = std::max({size.x, size.y, size.z}) * view.pixelsPerUnit / distance;
  return pixels < item.lowDetailBelowPixels ? item.lowDetail : item.mesh;
}

// Sorts what the camera sees into opaque batches (one per mesh and lighting), shadow casters
// and transparent items.
void Renderer::Internals::SortIntoBatches(const CameraView& view) {
  // Batches outlive the camera to keep their memory. Those past batchKeys.size() hold a stale mesh
  // pointer, so reach batches through batchOrder.
  for (Batch& batch : batches) batch.items.clear();
  batchKeys.clear();
  transparent.clear();
  shadowCasters.clear();
  for (SceneItem& item : items) {
    item.batchKey = 0;
    item.still = false;
    const bool in_view = view.frustum.Touches(item.bounds);
    // Taken before culling, since an object just outside the view can still have a shadow inside
    // it; AppendShadowBlobs tests the shadow's own quad.
    if (item.castShadows || item.material->kind() == ShaderKind::ShadowBlob) shadowCasters.push_back(&item);
    if (!in_view || item.material->kind() == ShaderKind::ShadowBlob) continue;
    if (item.material->isTransparent()) {
      transparent.push_back(&item);
      // Transparent items keep batchKey 0, which also leaves them out of the still layer.
      continue;
    }
    const bool lit = item.material->kind() == ShaderKind::Lit;
    const SharedMesh* mesh = MeshToDraw(item, view);
    // The lowest bit holds the lighting, so mesh 7 gives 15 when lit and 14 when not. The id is
    // that of the mesh chosen for this distance, so a change of detail changes the key.
    const uint64_t key = (*mesh)->id() * 2 + (lit ? 1 : 0);
    // A scene holds a few dozen meshes: a walk over the keys beats a hash map, and allocates nothing.
    size_t index = 0;
    while (index < batchKeys.size() && batchKeys[index] != key) ++index;
    if (index == batchKeys.size()) {
      // batchKeys and batches share an index and must grow together; an old batch is reused before
      // a new one is added.
      batchKeys.push_back(key);
      if (index == batches.size()) batches.emplace_back();
      batches[index].mesh = mesh;
      batches[index].lit = lit;
    }
    batches[index].items.push_back(&item);
    item.batchKey = key;
  }
  // Small things first, the ground last: the depth test then skips shading most hidden pixels.
  // The order is sorted, not the batches, so each keeps the room its list grew to.
  batchOrder.resize(batchKeys.size());
  for (size_t b = 0; b < batchOrder.size(); ++b) batchOrder[b] = b;
  const auto reach = [this](size_t b) {
    // The first item stands for its whole batch; there is one, because a batch is opened only when
    // an item is about to join it.
    const Vector3 e = batches[b].items.front()->bounds.extents;
    return std::max({e.x, e.y, e.z});
  };
  std::sort(batchOrder.begin(), batchOrder.end(), [&](size_t a, size_t b) { return reach(a) < reach(b); });
  const Vector3 eye = view.eye;
  // The render queue decides first, and distance only orders items within one queue. Squared
  // distances sort the same way as distances and need no square root.
  std::sort(transparent.begin(), transparent.end(), [&eye](const SceneItem* a, const SceneItem* b) {
    if (a->material->renderQueue() != b->material->renderQueue())
      return a->material->renderQueue() < b->material->renderQueue();
    return (a->bounds.center - eye).sqrMagnitude() > (b->bounds.center - eye).sqrMagnitude();
  });
}

// All instance data of the camera in one array, uploaded once: opaque batches, contact
// shadows, transparent items, particles.
void Renderer::Internals::BuildInstanceData(const CameraView& view, const FrameLights& lights,
                                            const ShadowSettings& shadows, ScenePart part) {
  instanceData.clear();
  batchOffsets.clear();
  batchCounts.clear();
  for (size_t b : batchOrder) {
    // An offset and a count are pushed even for a batch with nothing in this part, so both lists
    // stay in step with batchOrder.
    batchOffsets.push_back(instanceData.size());
    int count = 0;
    for (const SceneItem* item : batches[b].items) {
      // Still and Moving split the opaque items by the flag PlanStill sets; Whole skips none.
      if ((part == ScenePart::Still && !item->still) || (part == ScenePart::Moving && item->still)) continue;
      AppendMatrix(instanceData, item->world);
      Color color = item->material->color();
      color.a = 1.0f;  // opaque stays opaque, also in captures with alpha
      AppendColor(instanceData, color);
      ++count;
    }
    batchCounts.push_back(count);
  }
  blobOffset = instanceData.size();
  blobCount = AppendShadowBlobs(view, lights, shadows);
  transparentOffset = instanceData.size();
  // One instance per item in sorted order, which lets DrawTransparent find item i at
  // transparentOffset + i * 20.
  for (const SceneItem* item : transparent) {
    AppendMatrix(instanceData, item->world);
    AppendColor(instanceData, item->material->color());
  }
  particleOffset = instanceData.size();
  AppendParticles(view);
}

// Appends one flat quad per visible shadow and returns how many. Casters can be dropped on the
// way, so the count may be below shadowCasters.size().
int Renderer::Internals::AppendShadowBlobs(const CameraView& view, const FrameLights& lights,
                                           const ShadowSettings& shadows) {
  int count = 0;
  for (const SceneItem* item : shadowCasters) {
    Matrix4x4 quad;
    float opacity, half_x, half_z, softness;
    Color color;
    // An item with this material is itself a shadow: its own transform places the quad and its
    // colour's alpha is the opacity, without the height fade or lean of the other branch.
    if (item->material->kind() == ShaderKind::ShadowBlob) {
      const Vector3 x = ColumnOf(item->world, 0), z = ColumnOf(item->world, 2);
      quad = item->world;
      half_x = x.magnitude() * 0.5f, half_z = z.magnitude() * 0.5f;
      softness = item->material->GetFloat("_Softness", shadows.softness);
      color = item->material->color();
      opacity = color.a;
    } else {
      // The footprint of the mesh's bounds, laid flat on the ground under the object.
      const Bounds& local = (*item->mesh)->bounds();
      // The axis times the mesh's full local size is the footprint's edge in world units:
      // extents.x 0.5 at scale 2 gives length 2. Dropping y flattens a tilted object's edges onto
      // the ground.
      Vector3 x = ColumnOf(item->world, 0) * (local.extents.x * 2), z = ColumnOf(item->world, 2) * (local.extents.z * 2);
      x.y = 0, z.y = 0;
      const float length_x = x.magnitude(), length_z = z.magnitude();
      // An edge with no length has no direction, and the divisions by length_x and length_z below
      // would fail.
      if (length_x < 1e-4f || length_z < 1e-4f) continue;
      softness = shadows.softness;
      // The fade is added outside the footprint on each side: an edge of 1 with softness 0.2 gives
      // a half size of 0.7, so a quad 1.4 wide.
      half_x = length_x * 0.5f + softness, half_z = length_z * 0.5f + softness;
      const float height = item->bounds.min().y - shadows.groundHeight;
      const float size_fade = Mathf::Clamp01(std::min(length_x, length_z) / 0.3f);  // growing from nothing
      // A post sinking into the ground takes its shadow with it.
      const float above_ground =
          Mathf::Clamp01((item->bounds.max().y - shadows.groundHeight) / std::max(0.01f, item->bounds.size().y));
      // With the defaults, an object hovering 0.75 above the ground keeps half of 0.4, so 0.2. A
      // footprint 0.15 wide halves that again, and a post with a quarter of its height above
      // ground quarters it.
      opacity = shadows.opacity * Mathf::Clamp01(1.0f - std::max(0.0f, height) / shadows.fadeHeight) * size_fade *
                above_ground;
      if (opacity <= 0.002f) continue;
      // Lean away from the key light, so the shadow peeks out on the far side of the object.
      const Vector3 key = lights.keyDirection;
      // The cap at 1 keeps tall objects from pushing their shadow far away from their base.
      const float object_height = std::min(1.0f, std::max(0.0f, item->bounds.max().y - shadows.groundHeight));
      // Dividing by -key.y lengthens the lean as the light gets lower; near the horizon it would
      // run away, so a light flatter than -0.2 gives none. With the default key, a height of 1
      // leans 0.25 / 0.869 = 0.29 times the key's x and z.
      const float lean = key.y < -0.2f ? shadows.lean * object_height / -key.y : 0.0f;
      const Vector3 centre = item->world.MultiplyPoint(local.center) + Vector3{key.x, 0, key.z} * lean;
      const Vector3 across = x / length_x * (half_x * 2), along = z / length_z * (half_z * 2);
      quad.m[0][0] = across.x, quad.m[0][1] = 0, quad.m[0][2] = across.z;
      quad.m[1][0] = 0, quad.m[1][1] = 1, quad.m[1][2] = 0;
      quad.m[2][0] = along.x, quad.m[2][1] = 0, quad.m[2][2] = along.z;
      // The small lift keeps the quad from sharing the ground's exact plane, where the two would
      // flicker.
      quad.m[3][0] = centre.x, quad.m[3][1] = shadows.groundHeight + 0.004f, quad.m[3][2] = centre.z;
      color = shadows.color;
    }
    // Culled quads append nothing and are not counted, so blobCount matches the floats written.
    if (!view.frustum.Touches(unitPlane->bounds().Transformed(quad))) continue;
    AppendMatrix(instanceData, quad);
    AppendColor(instanceData, color);
    instanceData.insert(instanceData.end(), {opacity, half_x, half_z, softness});
    ++count;
  }
  return count;
}

// Particles farthest first along the camera's forward axis.
void Renderer::Internals::AppendParticles(const CameraView& view) {
  // Particles of all systems are sorted together so that overlapping systems blend in the right
  // order. Their data is first written unsorted, small depth records are sorted, and the floats
  // are then copied in that order.
  particleOrder.clear();
  particleData.clear();
  for (const ParticleSystem* system : particleSystems) {
    for (const Particle& p : system->particles()) {
      const Color color = system->ColorOf(p);
      if (color.a <= 0.003f) continue;
      // The record must be made before the insert, while particleData.size() is still this
      // particle's first float.
      particleOrder.push_back({Vector3::Dot(p.position - view.eye, view.forward), particleData.size()});
      const float square = system->emission.shape == ParticleShape::Square ? 1.0f : 0.0f;
      // The two closing zeros pad the shape to a full vector, making the 12 floats of
      // kParticleFloats.
      particleData.insert(particleData.end(), {p.position.x, p.position.y, p.position.z, system->SizeOf(p), color.r,
                                                 color.g, color.b, color.a, p.rotation * Mathf::Deg2Rad, square, 0, 0});
    }
  }
  std::sort(particleOrder.begin(), particleOrder.end(),
            [](const ParticleDepth& a, const ParticleDepth& b) { return a.depth > b.depth; });
  for (const ParticleDepth& entry : particleOrder) {
    instanceData.insert(instanceData.end(), particleData.begin() + long(entry.first),
                        particleData.begin() + long(entry.first) + kParticleFloats);
  }
}

// Sets its whole depth, blend and cull state itself, as the sky and blended passes of an earlier
// camera leave other values behind.
void Renderer::Internals::DrawOpaque(ShaderProgram& program, const float* vp, const FrameLights& lights,
                                     RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine winds fronts clockwise and its camera space is left-handed, like GL's NDC
  program.Use();
  glUniformMatrix4fv(program.Uniform("u_viewProjection"), 1, GL_FALSE, vp);
  SetLightUniforms(program, lights);
  for (size_t i = 0; i < batchOrder.size(); ++i) {
    // Batches are looked up through batchOrder, but offsets and counts are indexed by drawing
    // position i; mixing the two would draw one mesh with another's instances.
    const Batch& batch = batches[batchOrder[i]];
    if (batchCounts[i] == 0) continue;
    glUniform1f(program.Uniform("u_lighting"), batch.lit ? 1.0f : 0.0f);
    DrawInstanced(meshes.Get(*batch.mesh), batchOffsets[i], batchCounts[i], InstanceLayout::Surface, stats);
    stats.instances += batchCounts[i];
  }
}

// Contact shadows: over the ground, under everything drawn on it.
void Renderer::Internals::DrawShadowBlobs(const float* vp, RenderStats& stats) {
  if (blobCount == 0) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative offsets pull the quads towards the viewer in depth, so they win over the ground they
  // lie on.
  glPolygonOffset(-1.0f, -2.0f);
  blob.Use();
  glUniformMatrix4fv(blob.Uniform("u_viewProjection"), 1, GL_FALSE, vp);
  DrawInstanced(meshes.Get(unitPlane), blobOffset, blobCount, InstanceLayout::Blob, stats);
  stats.instances += blobCount;
  glDisable(GL_POLYGON_OFFSET_FILL);
  // DrawTransparent sets no cull state of its own and relies on this.
  glEnable(GL_CULL_FACE);
}

// Transparent, farthest first.
void Renderer::Internals::DrawTransparent(const float* vp, RenderStats& stats) {
  // Items are drawn one at a time because batching equal meshes would break the back-to-front
  // order.
  for (size_t i = 0; i < transparent.size(); ++i) {
    const SceneItem* item = transparent[i];
    const size_t offset = transparentOffset + i * kSurfaceFloats;
    if (item->material->kind() == ShaderKind::DarkOverlay) {
      overlay.Use();
      glUniformMatrix4fv(overlay.Uniform("u_viewProjection"), 1, GL_FALSE, vp);
      const Vector4 light = item->material->GetVector("_Player1_Pos");
      glUniform4f(overlay.Uniform("u_lightPosition"), light.x, light.y, light.z, light.w);
      glUniform1f(overlay.Uniform("u_fogRadius"), item->material->GetFloat("_FogRadius", 0.0f));
      glUniform1f(overlay.Uniform("u_fogMaxRadius"), item->material->GetFloat("_FogMaxRadius", 0.0f));
      glUniform1f(overlay.Uniform("u_colorAlpha"), item->material->GetFloat("_ColorAlpha", 1.0f));
    } else {
      // View matrix and lights are not set here: uniforms stay with their program, and DrawOpaque
      // set them on `surface` earlier in the same camera's drawing.
      surface.Use();
      // Needed because u_lighting still holds the value of the last opaque batch, which may be 0.
      glUniform1f(surface.Uniform("u_lighting"), 1.0f);
    }
    DrawInstanced(meshes.Get(*item->mesh), offset, 1, InstanceLayout::Surface, stats);
    ++stats.instances;
  }
}

void Renderer::Internals::DrawParticles(const float* vp, RenderStats& stats) {
  if (particleOrder.empty()) return;
  glDisable(GL_CULL_FACE);
  particle.Use();
  glUniformMatrix4fv(particle.Uniform("u_viewProjection"), 1, GL_FALSE, vp);
  // The camera's right and up axes let the shader spread each quad to face the camera, so an
  // instance carries only a centre and a size.
  SetVector3(particle.Uniform("u_cameraRight"), view_.right);
  SetVector3(particle.Uniform("u_cameraUp"), view_.up);
  DrawInstanced(meshes.Get(particleQuad), particleOffset, int(particleOrder.size()), InstanceLayout::Particle, stats);
  stats.particles += int(particleOrder.size());
}

// Keeps the view, batches and `still` flags and rebuilds only the instance data, so PlanStill must
// have set the flags first. Each part needs its own DrawPreparedCamera call before the next is
// prepared.
void Renderer::Internals::PreparePart(ScenePart part, const FrameLights& lights, const ShadowSettings& shadows) {
  BuildInstanceData(view_, lights, shadows, part);
}

bool Renderer::Internals::PlanStill(uint64_t context, bool allowed, bool& made) {
  made = false;
  stillNow.clear();
  for (const SceneItem& item : items) {
    if (item.batchKey == 0) continue;
    StillItem& now = stillNow.emplace_back();
    now.identity = item.identity;
    // The batch key stands in for the mesh, so a change of detail level or lighting makes the item
    // count as changed.
    now.mesh = item.batchKey;
    std::copy(&item.world.m[0][0], &item.world.m[0][0] + 16, now.instance);
    const Color color = item.material->color();
    // Alpha is 1 as in BuildInstanceData; a change of the material's alpha alone does not show on
    // an opaque item and does not count as one.
    now.instance[16] = color.r, now.instance[17] = color.g, now.instance[18] = color.b, now.instance[19] = 1.0f;
  }
  // Lookups by identity need this order, both in this frame and in the next, when the list has
  // become stillBefore. Members picked from it in sequence stay sorted.
  StillLayer::SortByIdentity(stillNow);
  bool from_layer = false;
  if (allowed && still.Ensure(targets.width(), targets.height())) {
    if (still.Holds(context)) {
      // Every member must be in view as it was drawn, or the layer shows something gone.
      size_t matched = 0;
      for (const StillItem& now : stillNow) {
        const StillItem* member = still.Find(now.identity);
        if (member && *member == now) ++matched;
      }
      // Items that are not members do not spoil the layer; they are drawn as moving. One member
      // gone, moved or recoloured does: 39 matches of 40 send it to be remade.
      from_layer = matched == still.memberCount();
      if (from_layer) stillMembers.clear();
    }
    // Equal items under a different context prove nothing, so both frames must share it.
    if (!from_layer && haveBefore && context == contextBefore) {
      // Made anew from what stood still since the frame before, when that is most of the lot:
      // otherwise the layer would cost a whole frame for little.
      stillMembers.clear();
      for (const StillItem& now : stillNow) {
        const StillItem* before = StillLayer::FindIn(stillBefore, now.identity);
        if (before && *before == now) stillMembers.push_back(now);
      }
      // This is a share of three quarters in whole numbers: of 40 items, 30 are enough (120 >=
      // 120) and 29 are not (116 < 120).
      if (!stillMembers.empty() && stillMembers.size() * 4 >= stillNow.size() * 3) {
        still.Hold(context, stillMembers);
        // With `made` set, the layer has its member list but not yet its picture: the Still part
        // must be drawn into it before LightStill reads it.
        from_layer = made = true;
      }
    }
  }
  if (from_layer) {
    for (SceneItem& item : items) {
      // Identity is enough here, as the members were either all matched in full above or just
      // taken from this frame's items.
      const StillItem* member = item.batchKey != 0 ? still.Find(item.identity) : nullptr;
      item.still = member != nullptr;
    }
  }
  // Done even when the layer is not allowed or not used, so the next frame can tell what stood
  // still. Swapping keeps both lists' memory.
  stillBefore.swap(stillNow);
  contextBefore = context;
  haveBefore = true;
  return from_layer;
}

void Renderer::Internals::LightStill(const FrameLights& lights) {
  // Depth is written as it was kept: the test must let every fragment through.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  reshade.Use();
  SetLightUniforms(reshade, lights);
  static constexpr const char* kKept[3] = {"u_keptPosition", "u_keptNormal", "u_keptAlbedo"};
  // Counting down leaves texture unit 0 active at the end, so later code that binds a texture
  // without choosing a unit does not land on unit 2.
  for (int i = 2; i >= 0; --i) {
    glActiveTexture(GLenum(GL_TEXTURE0 + i));
    glBindTexture(GL_TEXTURE_2D, still.keptTexture(i));
    glUniform1i(reshade.Uniform(kKept[i]), i);
  }
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The kept textures are unbound so that they are not still bound for reading when the still
  // layer is next drawn into.
  for (int i = 2; i >= 0; --i) {
    glActiveTexture(GLenum(GL_TEXTURE0 + i));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glDepthFunc(GL_LEQUAL);
}

}  // namespace gridlot
