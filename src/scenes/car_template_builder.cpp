/*
 * Builds complete car objects, and a factory that makes them on demand. The factory asks for the
 * selected skin, looks up the kind's model in it and passes both to BuildCarTemplate with a
 * running colour number. The builder puts physics and gameplay components on the root and the
 * visuals on a child, then wires them into the MovableController. A missing skin or model still
 * gives a working car.
 */
#include "scenes/car_template_builder.h"

#include <map>
#include <memory>

#include "content/car_model.h"
#include "content/car_skin_product.h"
#include "content/movable_object.h"
#include "field/ambulance_controller.h"
#include "field/movable_controller.h"
#include "field/outline.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/template_visuals.h"
#include "platform/engine/mesh_renderer.h"
#include "scenes/visuals/car_paint.h"

namespace gridlot {

namespace {

constexpr float kCounterHeight = 1.4f;  // the ambulance counter floats this high over the car

// The panel hangs under the car's root, so the counter moves with it. The controller receives the
// panel, the filled image and the label directly.
void AttachAmbulanceCounter(GameObject& car) {
  GameObject* panel = GameObject::Create("CanvasMove", &car.transform());
  panel->transform().SetLocalPosition({0, kCounterHeight, 0});
  auto* counter = car.AddComponent<AmbulanceController>();
  counter->CanvasMove = &panel->transform();
  GameObject* fill = GameObject::Create("SliderValue", &panel->transform());
  auto* image = fill->AddComponent<Image>();
  image->type = Image::Type::Filled;
  image->color = Color::FromHex(0xE53935);
  counter->sliderValue = image;
  GameObject* label = GameObject::Create("TxtMoveValue", &panel->transform());
  auto* text = label->AddComponent<Text>();
  text->bold = true;
  text->color = Color::White();
  counter->txtMoveValue = text;
}

}  // namespace

MovableController* BuildCarTemplate(const MovableObject& kind, const CarModel* model, int paletteIndex) {
  const float width = float(kind.size.x);
  const float length = float(kind.size.y);
  // Without a model the body counts as 0.45 high, which sizes the collider and places the hit
  // particle.
  const float body_height = model ? model->bodyHeight : 0.45f;

  GameObject* root = GameObject::Create(kind.name);
  root->layer = kCarLayer;
  auto* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeAll);
  auto* shape = root->AddComponent<BoxCollider>();
  // A kind of 1x2 cells gets a collider 0.9 wide and 1.9 long, so cars in adjacent cells keep 0.1
  // between them and do not touch at rest.
  shape->SetSize({width - 2 * kCarColliderInset, body_height, length - 2 * kCarColliderInset});
  // Half the height is added so that the bottom, not the centre, sits at the lift: a 0.45 high
  // body is centred at 0.255.
  shape->SetCenter({0, kCarColliderLift + body_height / 2, 0});

  GameObject* collidable = GameObject::Create("CollidablePart", &root->transform());
  const CarLook look = DressCar(&collidable->transform(), model, paletteIndex, kind.size);
  MeshRenderer* renderer = look.body;
  ParticleSystem* exhaust_particle = look.exhaust;
  // When the dressed look brings no exhaust of its own, one is made at the rear edge. The car's
  // front is +z, so the rear is at minus half the length.
  if (!exhaust_particle) {
    GameObject* exhaust = GameObject::Create("ExhaustParticle", &root->transform());
    exhaust->transform().SetLocalPosition({0, 0.15f, -length / 2});
    exhaust_particle = exhaust->AddComponent<ParticleSystem>(ParticleKind::Exhaust);
  }
  GameObject* hit = GameObject::Create("HitParticle", &root->transform());
  hit->transform().SetLocalPosition({0, body_height / 2, length / 2});
  auto* hit_particle = hit->AddComponent<ParticleSystem>(ParticleKind::Hit);

  auto* car = root->AddComponent<MovableController>();
  car->collidablePart = &collidable->transform();
  car->movableRenderer = renderer;
  car->exhaustParticle = exhaust_particle;
  car->hitParticle = hit_particle;
  car->collisionShape = shape;
  car->rb = body;
  car->isAmbulance = kind.isAmbulance;
  car->isLongCar = kind.isLongCar;
  car->isVipCar = kind.isVIP;
  // Without a model the controller keeps its own default speed settings.
  if (model) {
    car->acceleration = model->acceleration;
    car->maxSpeed = model->maxSpeed;
  }
  // The paint needs both a palette from the model and a body renderer to apply it to, so it is
  // left out if either is missing.
  if (model && look.body) {
    CarPaint* paint = root->AddComponent<CarPaint>();
    paint->palette = model->bodyPalette;
    paint->body = look.body;
  }
  car->outline = root->AddComponent<Outline>();
  car->outline->SetEnabled(false);
  if (kind.isAmbulance) AttachAmbulanceCounter(*root);
  return car;
}

LevelPoolHandler::MovableFactory MakeCarFactory(SelectedCarSkin selectedSkin) {
  // One count over every kind: counting per kind painted the first car of each kind alike,
  // so a fresh level's first cars (made in placement order) all came out the same colour.
  auto made = std::make_shared<int>(0);
  // The count is shared through a pointer because std::function may copy this callable; copies go
  // on with the same sequence instead of each restarting at 0.
  return [selectedSkin = std::move(selectedSkin), made](const MovableObject& kind) {
    // An empty selector and a selector that returns null both lead to a car without a model.
    const CarSkinProduct* skin = selectedSkin ? selectedSkin() : nullptr;
    const CarModel* model = skin ? kind.ModelTemplate(*skin) : nullptr;
    return BuildCarTemplate(kind, model, (*made)++);
  };
}

}  // namespace gridlot
