/*
 * Checks how a renderer derives world bounds from its mesh and its parents' transforms, when it
 * makes a private material, and how materials store named properties. The renderer cases need an
 * engine because they create objects; the material case works on plain values.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot {
namespace {

TEST(MeshRenderer, WorldBoundsFollowTheParentsPoseAndScale) {
  Engine engine;
  GameObject* car = GameObject::Create("Car");
  car->transform().SetLocalPosition({3, 0, 5});
  car->transform().SetLocalEulerAngles({0, 90, 0});
  car->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  GameObject* body = GameObject::Create("Body", &car->transform());
  body->transform().SetLocalPosition({0, 0.4f, 0});
  auto* renderer = body->AddComponent<MeshRenderer>(Share(Mesh::Box({1, 0.8f, 2})), MakeMaterial(ShaderKind::Lit));
  const Bounds bounds = renderer->bounds();
  // Turned a quarter, the 2-long side lies along x; halved by the parent's scale.
  EXPECT_NEAR(bounds.center.x, 3.0f, 1e-5f);
  // The body's local height of 0.4 is halved by the car's scale.
  EXPECT_NEAR(bounds.center.y, 0.2f, 1e-5f);
  EXPECT_NEAR(bounds.center.z, 5.0f, 1e-5f);
  // Expected sizes are the mesh's (1, 0.8, 2) with x and z swapped by the turn, then halved: (1,
  // 0.4, 0.5).
  EXPECT_NEAR(bounds.size().x, 1.0f, 1e-5f);
  EXPECT_NEAR(bounds.size().y, 0.4f, 1e-5f);
  EXPECT_NEAR(bounds.size().z, 0.5f, 1e-5f);

  // Without a mesh the bounds shrink to a zero-size box at the object's position, so callers still
  // get a usable place.
  auto* empty = GameObject::Create("Empty")->AddComponent<MeshRenderer>();
  empty->transform()->SetLocalPosition({1, 2, 3});
  EXPECT_EQ(empty->bounds().center, Vector3(1, 2, 3));
  EXPECT_EQ(empty->bounds().size(), Vector3::zero());
}

TEST(MeshRenderer, OwnMaterialIsACopyMadeOnceAndSharedOneStaysUntouched) {
  Engine engine;
  SharedMaterial shared = MakeMaterial(ShaderKind::Lit, Color::FromHex(0x3366FF));
  auto* first = GameObject::Create("A")->AddComponent<MeshRenderer>(Share(Mesh::Box({1, 1, 1})), shared);
  auto* second = GameObject::Create("B")->AddComponent<MeshRenderer>(Share(Mesh::Box({1, 1, 1})), shared);
  // Asking for the renderer's own material is what triggers the copy; sharedMaterial() on the
  // second renderer leaves it on the common one.
  Material* own = first->material();
  EXPECT_EQ(first->material(), own) << "the copy is made only once";
  own->SetColor(Color::FromHex(0xFF0000));
  EXPECT_EQ(shared->color(), Color::FromHex(0x3366FF));
  EXPECT_EQ(second->sharedMaterial(), shared);
  // The copy was taken earlier, so a property added to the shared material afterwards does not
  // reach it. The two are independent in both directions.
  shared->SetFloat("_ColorAlpha", 0.5f);
  EXPECT_FALSE(own->HasProperty("_ColorAlpha"));
  first->SetSharedMaterial(shared);
  // Taking a shared material drops the private copy, so later changes through material() again
  // leave the shared one alone.
  EXPECT_NE(first->material(), shared.get()) << "after taking a shared material again, material() copies again";
}

TEST(Material, NamedPropertiesKeepTheirKindAndFallBackWhenUnset) {
  Material overlay(ShaderKind::DarkOverlay, Color{0.02f, 0.03f, 0.08f, 1});
  EXPECT_TRUE(overlay.isTransparent());
  EXPECT_FALSE(overlay.HasProperty("_FogRadius"));
  // The caller's fallback is returned for an unset name, and reading does not define the property,
  // unlike setting it below.
  EXPECT_FLOAT_EQ(overlay.GetFloat("_FogRadius", 7.0f), 7.0f);
  overlay.SetFloat("_FogRadius", 3.0f);
  overlay.SetVector("_Player1_Pos", Vector3{3.3f, 2.0f, 0.0f});
  EXPECT_TRUE(overlay.HasProperty("_FogRadius"));
  EXPECT_FLOAT_EQ(overlay.GetFloat("_FogRadius"), 3.0f);
  const Vector4 light = overlay.GetVector("_Player1_Pos");
  EXPECT_FLOAT_EQ(light.x, 3.3f);
  EXPECT_FLOAT_EQ(light.w, 0.0f) << "a position is set with w = 0";
  overlay.SetColor("_Tint", Color{1, 0.5f, 0.25f, 1});
  EXPECT_EQ(overlay.GetColor("_Tint"), (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_TRUE(overlay.HasProperty("_Tint"));
  EXPECT_FALSE(Material(ShaderKind::Lit).isTransparent());
}

}  // namespace
}  // namespace gridlot
