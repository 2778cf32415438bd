/*
 * Builds an obstacle's object from its kind and the skin's model, and wraps that as the factory
 * used by the pools. The model's flags choose the parts: a solid box or an arrow trigger, a
 * robot's body, and collision effects. The obstacle controller is added last and is given pointers
 * to the parts made before it.
 */
#include "scenes/obstacle_template_builder.h"

#include "content/environment_skin_product.h"
#include "content/level_database.h"
#include "content/obstacle.h"
#include "content/obstacle_model.h"
#include "field/animation_controller.h"
#include "field/movable_controller.h"
#include "field/obstacle_collision_effects.h"
#include "field/obstacle_controller.h"
#include "field/field_tags.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/template_visuals.h"

namespace gridlot {

namespace {

constexpr float kObstacleColliderLift = 0.03f;
constexpr float kMinimumBlockingHeight = 0.4f;  // flat props still stop a car's collider
constexpr float kRobotAttackSeconds = 0.6f;

}  // namespace

ObstacleController* BuildObstacleTemplate(const Obstacle& kind, const ObstacleModel* model) {
  // Supplies default flags and sizes when there is no model. DressObstacle still gets the null
  // pointer itself, so it can tell that case apart.
  const ObstacleModel fallback;
  const ObstacleModel& look = model ? *model : fallback;
  const float width = float(kind.size.x);
  const float length = float(kind.size.y);
  // The inset comes off both ends of each axis, which keeps the footprint centred on the root. Its
  // y is unused, since each collider sets its own height.
  const Vector3 footprint{width - 2 * kObstacleColliderInset, 0, length - 2 * kObstacleColliderInset};

  GameObject* root = GameObject::Create(kind.name);
  root->layer = kObstacleLayer;

  const ObstacleLook dressed = DressObstacle(&root->transform(), model, kind.size);
  GameObject* collidable = dressed.collidablePart;
  GameObject* movable = dressed.movablePart;
  GameObject* animated = dressed.animatedPart;
  // The steps of a moving obstacle move this part; obstacles that do not move get an empty one.
  if (!movable) movable = GameObject::Create("MovablePart", &collidable->transform());

  BoxCollider* blocking = nullptr;
  // A moving obstacle starts with its collider on even if its model is not marked as blocking.
  const bool blocks = look.isBlocking || look.isMoving;
  if (!look.isRedirectingArrow) {
    // A height of 0.1 is raised to 0.4, which puts the centre at 0.03 + 0.2 = 0.23 and makes the
    // box reach from 0.03 to 0.43.
    const float height = std::max(look.height, kMinimumBlockingHeight);
    blocking = root->AddComponent<BoxCollider>();
    blocking->SetSize({footprint.x, height, footprint.z});
    blocking->SetCenter({0, kObstacleColliderLift + height / 2, 0});
    // A prop that does not block still gets the box, only disabled, so the controller has a
    // collider to refer to.
    blocking->SetEnabled(blocks);
  }

  Rigidbody* body = nullptr;
  AnimationController* animator = nullptr;
  if (look.isRobot) {
    body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Leaves the robot free to move in the ground plane only: contacts can neither tip or turn it
    // nor lift it.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    animator = root->AddComponent<AnimationController>();
  }

  if (look.isRedirectingArrow) {
    // The trigger sits on a child so that it can carry its own tag. Cars pass through it, and its
    // box stands on the ground, from 0 to 1 in height.
    GameObject* trigger = GameObject::Create("ArrowTrigger", &root->transform());
    trigger->tag = kRedirectingArrowTag;
    trigger->layer = kObstacleLayer;
    auto* volume = trigger->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({footprint.x, 1.0f, footprint.z});
    volume->SetCenter({0, 0.5f, 0});
  }

  ObstacleCollisionAnimation* collision_animation = nullptr;
  if (look.hasCollisionAnimation) {
    root->AddComponent<AnimationController>();
    collision_animation = root->AddComponent<ObstacleCollisionAnimation>();
    collision_animation->animatedPart = &animated->transform();
  }
  ObstacleCollisionParticle* collision_particle = nullptr;
  if (look.hasCollisionParticle) {
    GameObject* effect = GameObject::Create("CollisionParticle", &root->transform());
    // Half way up the obstacle; the minimum keeps the effect of a flat one at 0.01, just above the
    // ground.
    effect->transform().SetLocalPosition({0, std::max(look.height, 0.02f) / 2, 0});
    auto* particle = effect->AddComponent<ParticleSystem>(ParticleKind::Hit);
    collision_particle = root->AddComponent<ObstacleCollisionParticle>();
    collision_particle->particle = particle;
    collision_particle->changeRotation = true;
    collision_particle->initialRotation = effect->transform().localEulerAngles();
  }

  // Parts that the model does not ask for are passed as null, such as rb and robotAnimator for
  // anything but a robot.
  auto* obstacle = root->AddComponent<ObstacleController>();
  obstacle->collidablePart = &collidable->transform();
  obstacle->collisionAnimation = collision_animation;
  obstacle->collisionParticle = collision_particle;
  obstacle->isMoving = look.isMoving;
  obstacle->movablePart = &movable->transform();
  obstacle->blockingCollider = blocking;
  obstacle->movementData = look.movementData;
  obstacle->isRedGreenBollard = look.isRedGreenBollard;
  obstacle->isRobot = look.isRobot;
  obstacle->robotSpeed = look.robotSpeed;
  obstacle->rb = body;
  obstacle->robotAnimator = animator;
  obstacle->robotAttackAnimation = {"Attack", kRobotAttackSeconds};
  obstacle->isRedirectingArrow = look.isRedirectingArrow || kind.isRedirectingArrow;
  return obstacle;
}

LevelPoolHandler::ObstacleFactory MakeObstacleFactory(const LevelDatabase& database, const EnvironmentSkinProduct* skin) {
  // Holds the database by reference and the skin by pointer, so both must outlive the factory.
  // Without a skin the model is null and the template uses the defaults.
  return [&database, skin](const Obstacle& kind) {
    const ObstacleModel* model = skin ? skin->GetObstacleModel(database.ObstacleKindPosition(&kind)) : nullptr;
    return BuildObstacleTemplate(kind, model);
  };
}

}  // namespace gridlot
