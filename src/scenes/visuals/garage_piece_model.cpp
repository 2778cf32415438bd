/*
 * Turns a skin's list of piece names into one renderer per name, grouped under a controller. A
 * showroom model is picked first and reduced to a few measures; each mesh is then placed from
 * those measures and shared constants, so parts built separately line up as one car. Every
 * renderer starts out in the glass material. The controller is handed both materials and the
 * renderers before Refresh(0) runs. A skin without a model still gets a whole car, from default
 * proportions.
 */
#include "scenes/visuals/garage_piece_model.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/mesh.h"
#include "scenes/visuals/visual_parts.h"
#include "ui/car_skin_in_garage_controller.h"

namespace gridlot {

namespace {

constexpr float kWidth = 0.9f, kLength = 2.6f, kClearance = 0.12f;

// Slot 1 wins over slot 0, then the first filled slot in ascending order. Returns null when no
// slot holds a model, so callers must cope with that.
const CarModel* ShowroomModel(const CarSkinProduct& skin) {
  for (int slot : {1, 0}) {
    if (const CarModel* model = skin.GetMovableObject(slot)) return model;
  }
  for (int slot = 0; slot < skin.CarModelSlots(); ++slot) {
    if (const CarModel* model = skin.GetMovableObject(slot)) return model;
  }
  return nullptr;
}

struct Measures {
  float bodyHeight, bodyTop, cabinHeight, cabinLength, cabinCentre;
};

Measures MeasuresOf(const CarModel* model) {
  Measures m;
  m.bodyHeight = std::max(0.2f, (model ? model->bodyHeight : 0.45f) * 0.8f);
  m.bodyTop = kClearance + m.bodyHeight;
  m.cabinHeight = std::max(0.1f, model ? model->cabinHeight : 0.3f);
  m.cabinLength = std::clamp(model ? model->cabinLength : 0.5f, 0.25f, 0.9f) * kLength;
  // Limits the shift so the cabin cannot overhang the body. Without a model the cabin is 0.5 * 2.6
  // = 1.3 long, the limit is 0.65 either way and the centre lands at -0.26. Capping the length at
  // 0.9 of the car keeps the lower bound below the upper one, as std::clamp requires.
  m.cabinCentre = std::clamp((model ? model->cabinShift : -0.1f) * kLength, -(kLength - m.cabinLength) / 2,
                             (kLength - m.cabinLength) / 2);
  return m;
}

// The car faces +z in these meshes; the model object turns it to show its side.
Mesh PieceMesh(const std::string& name, const Measures& m) {
  Mesh mesh;
  const float hoodLength = kLength * 0.38f;
  if (name == "hood") {
    mesh.Append(Mesh::RoundedBox({kWidth, m.bodyHeight, hoodLength}, 0.1f, 2),
                Vector3{0, kClearance + m.bodyHeight / 2, kLength / 2 - hoodLength / 2});
  } else if (name == "doors") {
    // The 0.02 leaves a seam between the two blocks: the hood covers z 0.312 to 1.3, this one -1.3
    // to 0.292.
    const float rest = kLength - hoodLength - 0.02f;
    mesh.Append(Mesh::RoundedBox({kWidth, m.bodyHeight, rest}, 0.1f, 2),
                Vector3{0, kClearance + m.bodyHeight / 2, -kLength / 2 + rest / 2});
  } else if (name == "roof") {
    mesh.Append(Mesh::TaperedBox({kWidth - 0.1f, m.cabinLength}, {kWidth - 0.3f, m.cabinLength * 0.75f}, m.cabinHeight),
                Vector3{0, m.bodyTop + m.cabinHeight / 2, m.cabinCentre});
    mesh.Append(Mesh::RoundedBox({kWidth - 0.26f, 0.07f, m.cabinLength * 0.78f}, 0.03f, 2),
                Vector3{0, m.bodyTop + m.cabinHeight + 0.03f, m.cabinCentre});
  } else if (name == "wheels") {
    const Mesh tyre = Mesh::Cylinder(0.2f, 0.16f, 14);
    // Lays the cylinder's axis across the car; the centre height of 0.2 then rests the tyre on the
    // ground.
    const Quaternion sideways = Quaternion::Euler(0, 0, 90);
    for (float side : {-1.0f, 1.0f}) {
      for (float end : {-1.0f, 1.0f})
        mesh.Append(tyre, Vector3{side * kWidth / 2, 0.2f, end * (kLength / 2 - 0.45f)}, sideways);
    }
  } else if (name == "siren") {
    // The roof panel ends 0.065 above the cabin height, so starting at 0.07 keeps the bar just
    // clear of it.
    const float top = m.bodyTop + m.cabinHeight + 0.07f;
    mesh.Append(Mesh::RoundedBox({kWidth * 0.6f, 0.1f, 0.16f}, 0.04f, 2), Vector3{0, top + 0.05f, m.cabinCentre});
  } else if (name == "spoiler") {
    for (float side : {-1.0f, 1.0f})
      mesh.Append(Mesh::Box({0.05f, 0.18f, 0.08f}),
                  Vector3{side * kWidth * 0.32f, m.bodyTop + 0.09f, -kLength / 2 + 0.12f});
    // The posts reach bodyTop + 0.18 and the wing's underside sits at bodyTop + 0.175, so the two
    // overlap and no gap shows.
    mesh.Append(Mesh::RoundedBox({kWidth, 0.05f, 0.26f}, 0.02f, 1), Vector3{0, m.bodyTop + 0.2f, -kLength / 2 + 0.1f});
  } else if (name == "exhaust") {
    const Quaternion along = Quaternion::Euler(90, 0, 0);
    for (float side : {-1.0f, 1.0f})
      mesh.Append(Mesh::Cylinder(0.06f, 0.22f, 10),
                  Vector3{side * kWidth * 0.25f, kClearance + 0.08f, -kLength / 2 - 0.06f}, along);
  } else {
    mesh.Append(Mesh::RoundedBox({kWidth * 0.5f, 0.12f, 0.5f}, 0.04f, 2),
                Vector3{0, m.bodyTop + m.cabinHeight + 0.1f, m.cabinCentre});
  }
  return mesh;
}

}  // namespace

CarSkinInGarageController* BuildGaragePieceModel(const CarSkinProduct& skin, Transform* parent) {
  const CarModel* model = ShowroomModel(skin);
  const Measures measures = MeasuresOf(model);
  GameObject* root = GameObject::Create("CarSkinInGarage", parent);
  // The quarter turn sits on a child, which leaves the root's own rotation untouched.
  GameObject* turned = GameObject::Create("Pieces", &root->transform());
  turned->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));

  SharedMaterial car = MakeMaterial(ShaderKind::Lit, model && !model->bodyPalette.empty() ? model->bodyPalette.front()
                                                                                          : Color::FromHex(0xE84A3C));
  SharedMaterial glass = MakeMaterial(ShaderKind::Transparent, Color::FromHex(0x9fd8ff, 0.45f));
  std::vector<Ref<MeshRenderer>> pieces;
  // A name listed twice gets two renderers in the same place, so indices still match the skin's
  // list.
  for (const std::string& name : skin.carSkinInGarageController.pieces) {
    pieces.push_back(visual_parts::AddMeshChild(&turned->transform(), name, Share(PieceMesh(name, measures)), glass));
  }
  // Added last so that its OnEnable finds the glass to shimmer.
  CarSkinInGarageController* controller = root->AddComponent<CarSkinInGarageController>();
  controller->carMaterial = car;
  controller->glassMaterial = glass;
  controller->pieces = std::move(pieces);
  controller->Refresh(0);
  return controller;
}

}  // namespace gridlot
