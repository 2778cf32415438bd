/*
 * Turns the store's JSON document into products, checking it against the car and obstacle kinds,
 * which must therefore be loaded first. ReadStore walks the product list and hands each entry to
 * the reader for its type, which builds one model per kind and puts the models in the order that
 * lookups expect. Problems are collected in one shared error list while reading goes on, so a
 * single pass can report many mistakes. A product with faulty details may still be added, so the
 * error list, not the product list, tells whether the content is good.
 */
#include <algorithm>
#include <set>

#include "content/content_readers.h"
#include "content/kind_names.h"

namespace gridlot::content_reading {
namespace {

struct NamedModelType {
  const char* name;
  ObstacleModelType type;
};
// The comparison with these names is exact, so "Cone" with a capital letter is not recognised.
constexpr NamedModelType kModelTypes[] = {
    {"cone", ObstacleModelType::Cone},       {"barrier", ObstacleModelType::Barrier},
    {"bollard", ObstacleModelType::Bollard}, {"robot", ObstacleModelType::Robot},
    {"arrow", ObstacleModelType::Arrow},
};

// Leaves the output untouched and returns false unless the member is an array of exactly three
// numbers.
bool ReadVector3(const JsonObjectReader& reader, std::string_view key, Vector3& out) {
  const nlohmann::json* value = reader.Member(key, Presence::Required);
  if (value == nullptr) return false;
  // Shape and element types are tested before the conversions below, because get<float>() throws
  // on a value that is not a number.
  if (!value->is_array() || value->size() != 3 ||
      !std::all_of(value->begin(), value->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
    reader.Error(key, "expected three numbers [x, y, z]");
    return false;
  }
  out = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
  return true;
}

// Fills the model field by field, then checks ranges at the end. The checks look at the model
// rather than the JSON, so a field left at its default is checked as well.
void ReadCarModel(const JsonObjectReader& reader, CarModel& model) {
  reader.RejectUnknown({"bodyPalette", "cabinColor", "accentColor", "bodyHeight", "cabinHeight", "cabinLength",
                        "cabinShift", "inset", "hasLightBar", "hasCross", "hasCrown", "roofColor", "bodyRoundness",
                        "hasSirenBar", "hasRoofSign", "hasSpoiler", "hasUnderglow", "hasChromeTrim", "acceleration",
                        "maxSpeed"});
  if (const nlohmann::json* palette = reader.Array("bodyPalette", Presence::Required)) {
    if (palette->empty()) reader.Error("bodyPalette", "needs at least one colour");
    // A colour that can't be read is skipped and the rest are kept, so the palette may end up
    // shorter than the array. The error path uses the position in the JSON array.
    for (size_t i = 0; i < palette->size(); ++i) {
      Color color;
      if (ReadColorValue((*palette)[i], reader.File(), IndexedPath(reader.MemberPath("bodyPalette"), i),
                         reader.Errors(), color))
        model.bodyPalette.push_back(color);
    }
  }
  reader.ColorValue("cabinColor", model.cabinColor, Presence::Required);
  reader.ColorValue("accentColor", model.accentColor, Presence::Required);
  reader.Float("bodyHeight", model.bodyHeight, Presence::Optional);
  reader.Float("cabinHeight", model.cabinHeight, Presence::Optional);
  reader.Float("cabinLength", model.cabinLength, Presence::Optional);
  reader.Float("cabinShift", model.cabinShift, Presence::Optional);
  reader.Float("inset", model.inset, Presence::Optional);
  reader.Bool("hasLightBar", model.hasLightBar, Presence::Optional);
  reader.Bool("hasCross", model.hasCross, Presence::Optional);
  reader.Bool("hasCrown", model.hasCrown, Presence::Optional);
  reader.ColorValue("roofColor", model.roofColor, Presence::Optional);
  reader.Float("bodyRoundness", model.bodyRoundness, Presence::Optional);
  reader.Bool("hasSirenBar", model.hasSirenBar, Presence::Optional);
  reader.Bool("hasRoofSign", model.hasRoofSign, Presence::Optional);
  reader.Bool("hasSpoiler", model.hasSpoiler, Presence::Optional);
  reader.Bool("hasUnderglow", model.hasUnderglow, Presence::Optional);
  reader.Bool("hasChromeTrim", model.hasChromeTrim, Presence::Optional);
  reader.Float("acceleration", model.acceleration, Presence::Required);
  reader.Float("maxSpeed", model.maxSpeed, Presence::Required);
  if (model.bodyHeight <= 0) reader.Error("bodyHeight", "must be positive");
  // Both ends are allowed here, whereas an inset of exactly 0.5 is refused below.
  if (model.cabinLength < 0 || model.cabinLength > 1) reader.Error("cabinLength", "must be a fraction 0 to 1");
  if (model.inset < 0 || model.inset >= 0.5f) reader.Error("inset", "must be at least 0 and below 0.5");
  if (model.bodyRoundness < 0 || model.bodyRoundness > 0.5f) reader.Error("bodyRoundness", "must be from 0 to 0.5");
  if (model.acceleration <= 0) reader.Error("acceleration", "must be positive");
  if (model.maxSpeed <= 0) reader.Error("maxSpeed", "must be positive");
}

// Reads one step into a struct that already holds defaults. A rejected easing or duration type
// leaves its default in place, OutQuad or fixedDuration, next to the reported error.
void ReadMovementStep(const JsonObjectReader& reader, ObstacleMovementData& step) {
  reader.RejectUnknown({"easeFunction", "duration", "position", "isInteractable", "durationType"});
  int ease = 0;
  if (reader.Int("easeFunction", ease, Presence::Required)) {
    if (std::optional<Ease> parsed = EaseFromIdentifier(ease))
      step.easeFunction = *parsed;
    else
      reader.Error("easeFunction", std::to_string(ease) + " is not an easing identifier (0 to 30)");
  }
  // The sign is tested only when a number was read. Zero is accepted.
  if (reader.Float("duration", step.duration, Presence::Required) && step.duration < 0)
    reader.Error("duration", "must not be negative");
  ReadVector3(reader, "position", step.position);
  reader.Bool("isInteractable", step.isInteractable, Presence::Required);
  int duration_type = 0;
  if (reader.Int("durationType", duration_type, Presence::Required)) {
    // The range must be checked before the cast, since a cast to this enum accepts any int. A
    // value of 7 would match no case in CheckStartMovement, and the step would never be allowed to
    // end.
    if (duration_type < 0 || duration_type > 4)
      reader.Error("durationType", std::to_string(duration_type) + " is not 0 (fixedDuration) to 4 (waitForTurn4)");
    else
      step.durationType = MovementDurationType(duration_type);
  }
}

// Reads one obstacle model. Some flags are derived instead of read, and the bollard check at the
// end needs the steps, isMoving and the starting colour, so it has to stay last.
void ReadObstacleModel(const JsonObjectReader& reader, ObstacleModel& model) {
  reader.RejectUnknown({"type", "color", "accentColor", "height", "isBlocking", "movementData", "isRedGreenBollard",
                        "startingColor", "robotSpeed", "hasCollisionAnimation", "hasCollisionParticle"});
  std::string type_name;
  if (reader.String("type", type_name, Presence::Required)) {
    bool known = false;
    for (const NamedModelType& named : kModelTypes)
      if (type_name == named.name) {
        model.type = named.type;
        known = true;
      }
    if (!known) reader.Error("type", "\"" + type_name + "\" is not cone, barrier, bollard, robot or arrow");
  }
  // Both flags follow from the type, so the JSON has no members for them. With a missing or
  // unknown type the model stays a cone and both are false.
  model.isRobot = model.type == ObstacleModelType::Robot;
  model.isRedirectingArrow = model.type == ObstacleModelType::Arrow;
  reader.ColorValue("color", model.color, Presence::Required);
  reader.ColorValue("accentColor", model.accentColor, Presence::Required);
  reader.Float("height", model.height, Presence::Optional);
  reader.Bool("isBlocking", model.isBlocking, Presence::Optional);
  if (const nlohmann::json* steps = reader.Array("movementData", Presence::Optional)) {
    for (size_t i = 0; i < steps->size(); ++i) {
      JsonObjectReader step_reader((*steps)[i], reader.File(), IndexedPath(reader.MemberPath("movementData"), i),
                                   reader.Errors());
      // An entry that is not an object is left out, and the steps after it keep their order.
      if (!step_reader.IsObject()) continue;
      ObstacleMovementData step;
      ReadMovementStep(step_reader, step);
      model.movementData.push_back(step);
    }
  }
  // Set from the steps actually kept, and before the bollard check below, which refuses a model
  // that is not moving.
  model.isMoving = !model.movementData.empty();
  reader.Bool("isRedGreenBollard", model.isRedGreenBollard, Presence::Optional);
  std::string colour;
  if (reader.String("startingColor", colour, Presence::Optional)) {
    if (colour == "red")
      model.startingColor = BollardColor::Red;
    else if (colour == "green")
      model.startingColor = BollardColor::Green;
    else
      reader.Error("startingColor", "\"" + colour + "\" is not red or green");
  }
  if (reader.Float("robotSpeed", model.robotSpeed, Presence::Optional) && model.robotSpeed <= 0)
    reader.Error("robotSpeed", "must be positive");
  reader.Bool("hasCollisionAnimation", model.hasCollisionAnimation, Presence::Optional);
  reader.Bool("hasCollisionParticle", model.hasCollisionParticle, Presence::Optional);
  // The phase rules apply only to red/green bollards; other moving obstacles may use fixed
  // durations freely.
  if (model.isRedGreenBollard) {
    std::string disagreement = BollardPhaseDisagreement(model);
    if (!disagreement.empty()) reader.Error("movementData", disagreement);
  }
}

// Compares a finished model with its kind. The level side knows only the kind and the renderer
// side only the model, so a mismatch would make the two disagree about what stands on a cell.
void CheckModelAgainstKind(const JsonObjectReader& reader, const Obstacle& kind, const ObstacleModel& model) {
  if (kind.isRobot != model.isRobot)
    reader.Error("type", kind.isRobot ? "the kind is a robot but its model is not" : "the model is a robot but its kind is not");
  if (kind.isRedirectingArrow != model.isRedirectingArrow)
    reader.Error("type", kind.isRedirectingArrow ? "the kind is an arrow but its model is not"
                                                 : "the model is an arrow but its kind is not");
  // Hints predict bollards by kind name alone, so the models must agree with the names.
  bool named_red_green = kind.name == kind_name::kBollardGreen3x1 || kind.name == kind_name::kBollardRed3x1;
  // Tested in both directions: a kind with one of the two names needs the flag, and a kind with
  // another name must not have it.
  if (named_red_green != model.isRedGreenBollard)
    reader.Error("isRedGreenBollard",
                 named_red_green ? "the hint solver treats this kind as a red/green bollard, so its model must be one"
                                 : std::string("only ") + kind_name::kBollardGreen3x1 + " and " +
                                       kind_name::kBollardRed3x1 + " may be red/green bollards");
  if (model.isRedGreenBollard) {
    // The colour comes from the kind's name, so a green bollard kind whose model starts red is
    // reported even if the steps suit a red one.
    BollardColor expected = kind.name == kind_name::kBollardGreen3x1 ? BollardColor::Green : BollardColor::Red;
    if (model.startingColor != expected)
      reader.Error("startingColor", std::string("must be ") + (expected == BollardColor::Green ? "green" : "red") +
                                        " for " + kind.name);
  }
  // This is a substring match, so longer names that contain it fall under the rule too. isBlocking
  // starts out true, so such a model has to turn it off explicitly in the JSON.
  if (kind.name.find(kind_name::kBollard3x1) != std::string::npos && (model.isBlocking || model.isMoving))
    reader.Error("isBlocking", "the hint solver treats this kind as never blocking, so its model must not block or move");
}

// Builds a car skin with one model for each car kind. The result is never null, even after errors,
// so ReadStore can fill in the common fields without a check.
std::unique_ptr<CarSkinProduct> ReadCarSkin(const JsonObjectReader& reader, const LevelDatabase& kinds,
                                            const std::string& product_name) {
  auto skin = std::make_unique<CarSkinProduct>();
  if (reader.Int("numberOfPieces", skin->numberOfPieces, Presence::Required) && skin->numberOfPieces < 0)
    reader.Error("numberOfPieces", "must not be negative");
  reader.StringList("garagePieces", skin->carSkinInGarageController.pieces, Presence::Optional);
  // Compared even when garagePieces is absent: a numberOfPieces of 3 without the list is reported
  // as 0 pieces against 3.
  if (int(skin->carSkinInGarageController.pieces.size()) != skin->numberOfPieces)
    reader.Error("garagePieces", "has " + std::to_string(skin->carSkinInGarageController.pieces.size()) +
                                     " pieces but numberOfPieces is " + std::to_string(skin->numberOfPieces));

  const nlohmann::json* models = reader.Object("carModels", Presence::Required);
  if (models == nullptr) return skin;
  int slots = 0;
  // One slot is needed up to the highest kind index, not one per kind. Kinds with indexes 0, 2 and
  // 5 give 6 slots, of which 1, 3 and 4 stay empty and make GetMovableObject return none.
  for (const auto& kind : kinds.movableObjects) slots = std::max(slots, kind->index + 1);
  std::vector<std::optional<CarModel>> by_index(static_cast<size_t>(slots));
  for (auto it = models->begin(); it != models->end(); ++it) {
    std::string path = reader.MemberPath("carModels") + "." + it.key();
    const MovableObject* kind = kinds.FindMovableObject(it.key());
    if (kind == nullptr) {
      reader.Errors().Add(reader.File(), path, "unknown car kind \"" + it.key() + "\"");
      continue;
    }
    JsonObjectReader model_reader(it.value(), reader.File(), path, reader.Errors());
    // The slot stays empty here, so the kind is also listed as having no model further down.
    if (!model_reader.IsObject()) continue;
    CarModel model;
    model.name = product_name + "/" + kind->name;
    ReadCarModel(model_reader, model);
    // Stored under the kind's own index, because MovableObject::ModelTemplate asks the skin for
    // exactly that entry. A model with faulty values is stored too, which avoids a second message
    // that it is absent.
    by_index[size_t(kind->index)] = std::move(model);
  }
  // Walks the kinds rather than the JSON, so a kind the skin forgot is found.
  for (const auto& kind : kinds.movableObjects)
    if (!by_index[size_t(kind->index)])
      reader.Error("carModels", "no model for car kind \"" + kind->name + "\"");
  skin->SetCarModels(std::move(by_index));
  return skin;
}

// Builds an environment skin with its ground colours and one model for each obstacle kind. Like
// ReadCarSkin, it returns a product even after errors.
std::unique_ptr<EnvironmentSkinProduct> ReadEnvironmentSkin(const JsonObjectReader& reader, const LevelDatabase& kinds,
                                                            const std::string& product_name) {
  auto skin = std::make_unique<EnvironmentSkinProduct>();
  reader.ColorValue("lotColor", skin->lotColor, Presence::Required);
  reader.ColorValue("lineColor", skin->lineColor, Presence::Required);
  reader.ColorValue("roadColor", skin->roadColor, Presence::Required);
  reader.ColorValue("groundColor", skin->groundColor, Presence::Required);
  const nlohmann::json* models = reader.Object("ObstacleModels", Presence::Required);
  if (models == nullptr) return skin;
  // The JSON library iterates an object's members sorted by key, not in the order of the kinds.
  // Collecting by kind position first restores the database order.
  std::vector<std::optional<ObstacleModel>> by_position(kinds.obstacles.size());
  for (auto it = models->begin(); it != models->end(); ++it) {
    std::string path = reader.MemberPath("ObstacleModels") + "." + it.key();
    const Obstacle* kind = kinds.FindObstacle(it.key());
    if (kind == nullptr) {
      reader.Errors().Add(reader.File(), path, "unknown obstacle kind \"" + it.key() + "\"");
      continue;
    }
    JsonObjectReader model_reader(it.value(), reader.File(), path, reader.Errors());
    if (!model_reader.IsObject()) continue;
    ObstacleModel model;
    model.name = product_name + "/" + kind->name;
    ReadObstacleModel(model_reader, model);
    // Runs after the whole model is read, since it compares derived flags such as isRobot. It
    // reports through the model's reader, so the errors point at the model and not at the product.
    CheckModelAgainstKind(model_reader, *kind, model);
    by_position[size_t(kinds.ObstacleKindPosition(kind))] = std::move(model);
  }
  // Packs the models into a plain list. Positions in it match kind positions only if no kind is
  // absent: with the second of three kinds absent, the third kind's model lands at position 1, and
  // the error reports the gap.
  for (size_t i = 0; i < kinds.obstacles.size(); ++i) {
    if (by_position[i])
      skin->ObstacleModels.push_back(std::move(*by_position[i]));
    else
      reader.Error("ObstacleModels", "no model for obstacle kind \"" + kinds.obstacles[i]->name + "\"");
  }
  return skin;
}

}  // namespace

// Appends the document's products to the database in list order, which becomes the store order.
void ReadStore(const nlohmann::json& document, const std::string& file, const LevelDatabase& kinds,
               ProductDatabase& products, ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  reader.RejectUnknown({"products"});
  const nlohmann::json* list = reader.Array("products", Presence::Required);
  if (list == nullptr) return;
  // Shared by both product types, because GetProduct searches them all by id and returns the first
  // match.
  std::set<int> ids;
  for (size_t i = 0; i < list->size(); ++i) {
    JsonObjectReader product_reader((*list)[i], file, IndexedPath("products", i), errors);
    if (!product_reader.IsObject()) continue;
    int type = 0;
    // The type is read first because it decides which members are allowed. Without a valid one the
    // entry can't be interpreted and is skipped.
    if (!product_reader.Int("Type", type, Presence::Required)) continue;
    if (type == int(StoreProductType::CharacterSkin)) {
      product_reader.RejectUnknown({"ID", "ProductName", "PreviewSprite", "Type", "IsDefault", "numberOfPieces",
                                    "garagePieces", "carModels"});
    } else if (type == int(StoreProductType::EnvironmentSkin)) {
      product_reader.RejectUnknown({"ID", "ProductName", "PreviewSprite", "Type", "IsDefault", "lotColor",
                                    "lineColor", "roadColor", "groundColor", "ObstacleModels"});
    } else {
      product_reader.Error("Type", std::to_string(type) + " is not 0 (CharacterSkin) or 1 (EnvironmentSkin)");
      continue;
    }
    int id = 0;
    std::string name, preview;
    bool is_default = false;
    bool ok = product_reader.Int("ID", id, Presence::Required);
    // insert() reports false for an id already present, so the first product keeps the id and the
    // later one is dropped.
    if (ok && !ids.insert(id).second) {
      product_reader.Error("ID", "product id " + std::to_string(id) + " is used twice");
      ok = false;
    }
    product_reader.String("ProductName", name, Presence::Required);
    product_reader.String("PreviewSprite", preview, Presence::Required);
    product_reader.Bool("IsDefault", is_default, Presence::Optional);
    // The product is read in full even if its id was refused, so its other mistakes are reported
    // in the same pass.
    std::unique_ptr<StoreProduct> product;
    if (type == int(StoreProductType::CharacterSkin))
      product = ReadCarSkin(product_reader, kinds, name);
    else
      product = ReadEnvironmentSkin(product_reader, kinds, name);
    product->ID = id;
    product->ProductName = name;
    product->PreviewSprite = preview;
    product->IsDefault = is_default;
    // Only a missing, unreadable or repeated id keeps a product out; other errors don't.
    if (ok) products.products.push_back(std::move(product));
  }
}

}  // namespace gridlot::content_reading
