/*
 * Turns the parsed kinds document into the car and obstacle catalogues of a LevelDatabase. Each
 * list entry gets its own JsonObjectReader and a fresh object, and problems go to the shared
 * ContentErrors while reading goes on, so one run reports as many as it can. An entry joins its
 * catalogue only when its name, its size and, for a car, its index hold up; other errors are
 * recorded without keeping it out. Callers therefore have to judge the result by the error count,
 * not by what the catalogues contain.
 */
#include <set>

#include "content/content_readers.h"

namespace gridlot::content_reading {
namespace {

// An absent block leaves the texture's defaults in place. The nested reader takes its path from
// the kind's reader, so its errors still point at the right entry.
void ReadEditorTexture(const JsonObjectReader& kind_reader, EditorTexture& texture) {
  const nlohmann::json* value = kind_reader.Object("editorTexture", Presence::Optional);
  if (value == nullptr) return;
  JsonObjectReader reader(*value, kind_reader.File(), kind_reader.MemberPath("editorTexture"), kind_reader.Errors());
  reader.RejectUnknown({"texture", "horizontalOffset", "verticalOffset"});
  reader.String("texture", texture.texture, Presence::Optional);
  reader.Float("horizontalOffset", texture.horizontalOffset, Presence::Optional);
  reader.Float("verticalOffset", texture.verticalOffset, Presence::Optional);
}

constexpr int kLargestKindSide = 16;

// On false, size may already hold the refused numbers: [2, 17] is stored by IntPair before the
// range test fails. The caller has to drop the kind.
bool ReadKindSize(const JsonObjectReader& reader, Vector2Int& size) {
  if (!reader.IntPair("size", size, Presence::Required)) return false;
  if (size.x < 1 || size.y < 1 || size.x > kLargestKindSide || size.y > kLargestKindSide) {
    reader.Error("size", "width and length must be 1 to " + std::to_string(kLargestKindSide) + ", found [" +
                             std::to_string(size.x) + ", " + std::to_string(size.y) + "]");
    return false;
  }
  return true;
}

}  // namespace

void ReadKinds(const nlohmann::json& document, const std::string& file, LevelDatabase& database,
               ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  reader.RejectUnknown({"movableObjects", "obstacles"});
  // Names are shared by both lists, because levels refer to kinds by name: an obstacle may not
  // reuse a car's name. Indices belong to cars alone.
  std::set<std::string> names;
  std::set<int> indices;

  if (const nlohmann::json* list = reader.Array("movableObjects", Presence::Required)) {
    if (list->empty()) reader.Error("movableObjects", "at least one car kind is needed");
    for (size_t i = 0; i < list->size(); ++i) {
      JsonObjectReader kind_reader((*list)[i], file, IndexedPath("movableObjects", i), errors);
      if (!kind_reader.IsObject()) continue;
      kind_reader.RejectUnknown({"name", "index", "size", "isVIP", "isAmbulance", "isLongCar", "icons", "nameTerm",
                                 "editorTexture"});
      auto kind = std::make_unique<MovableObject>();
      bool ok = kind_reader.String("name", kind->name, Presence::Required);
      // insert().second is false when the name was already there. Testing ok first keeps a missing
      // name from entering the set as an empty string.
      if (ok && !names.insert(kind->name).second) {
        kind_reader.Error("name", "kind name \"" + kind->name + "\" is used twice");
        ok = false;
      }
      if (kind_reader.Int("index", kind->index, Presence::Required)) {
        if (kind->index < 0) {
          kind_reader.Error("index", "must not be negative, found " + std::to_string(kind->index));
          ok = false;
        } else if (!indices.insert(kind->index).second) {
          kind_reader.Error("index", "index " + std::to_string(kind->index) + " is used by another car kind");
          ok = false;
        }
      } else {
        ok = false;
      }
      // The call stands left of && so that a bad size is reported even when the name or index has
      // already failed.
      ok = ReadKindSize(kind_reader, kind->size) && ok;
      kind_reader.Bool("isVIP", kind->isVIP, Presence::Optional);
      kind_reader.Bool("isAmbulance", kind->isAmbulance, Presence::Optional);
      kind_reader.Bool("isLongCar", kind->isLongCar, Presence::Optional);
      // This records an error but leaves ok alone, so the kind still enters the catalogue and
      // levels naming it do not add follow-on errors.
      if (kind->isVIP && kind->isAmbulance) kind_reader.Error("isAmbulance", "a kind cannot be both VIP and ambulance");
      kind_reader.StringList("icons", kind->icons, Presence::Required);
      kind_reader.String("nameTerm", kind->nameTerm, Presence::Required);
      ReadEditorTexture(kind_reader, kind->editorTexture);
      if (ok) database.movableObjects.push_back(std::move(kind));
    }
  }

  // Unlike the car list, this one may be empty, though it must be present.
  if (const nlohmann::json* list = reader.Array("obstacles", Presence::Required)) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonObjectReader kind_reader((*list)[i], file, IndexedPath("obstacles", i), errors);
      if (!kind_reader.IsObject()) continue;
      kind_reader.RejectUnknown({"name", "size", "isRobot", "isRedirectingArrow", "editorTexture"});
      auto kind = std::make_unique<Obstacle>();
      bool ok = kind_reader.String("name", kind->name, Presence::Required);
      if (ok && !names.insert(kind->name).second) {
        kind_reader.Error("name", "kind name \"" + kind->name + "\" is used twice");
        ok = false;
      }
      ok = ReadKindSize(kind_reader, kind->size) && ok;
      kind_reader.Bool("isRobot", kind->isRobot, Presence::Optional);
      kind_reader.Bool("isRedirectingArrow", kind->isRedirectingArrow, Presence::Optional);
      if (kind->isRobot && kind->isRedirectingArrow)
        kind_reader.Error("isRedirectingArrow", "a kind cannot be both a robot and an arrow");
      ReadEditorTexture(kind_reader, kind->editorTexture);
      // A refused entry takes no slot, so the kinds after it move up one catalogue position.
      if (ok) database.obstacles.push_back(std::move(kind));
    }
  }
}

}  // namespace gridlot::content_reading
