/*
 * Turns the parsed tuning, catalogue, items and missions documents into the structs the game
 * reads. Each reader wraps its document in a JsonObjectReader, gives up if the root is not an
 * object, refuses members it does not know, and then fills the caller's struct field by field.
 * Nothing is returned: problems go into the shared ContentErrors and reading carries on, so one
 * pass reports as many as it can. The caller therefore has to look at the errors before it uses
 * what was filled in, since a rejected number may already be stored.
 */
#include "content/content_readers.h"

namespace gridlot::content_reading {
namespace {

// Reads the member as an int and lets from_int decide whether it names an enum value. The range
// text ends the error sentence: an item type of 7 gives "7 is not an item type (0 Gold, 1
// CarPiece)". On false, out keeps the value it had.
template <typename Enum>
bool ReadEnum(const JsonObjectReader& reader, std::string_view key, Enum& out, std::optional<Enum> (*from_int)(int),
              std::string_view range, Presence presence) {
  int value = 0;
  if (!reader.Int(key, value, presence)) return false;
  std::optional<Enum> parsed = from_int(value);
  if (!parsed) {
    reader.Error(key, std::to_string(value) + " is not " + std::string(range));
    return false;
  }
  out = *parsed;
  return true;
}

// Every entry must be positive: these are stars, seconds and prices.
void RequirePositiveList(const JsonObjectReader& reader, std::string_view key, const std::vector<int>& values,
                         bool need_one) {
  // An empty list is an error only when the caller asks for at least one entry; the loop below
  // then has nothing to check.
  if (need_one && values.empty()) reader.Error(key, "needs at least one entry");
  // Each bad entry gets its own error with its index: comboTimes of [5, 0] reports comboTimes[1]
  // with "must be positive, found 0".
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] <= 0)
      reader.Errors().Add(reader.File(), IndexedPath(reader.MemberPath(key), i),
                          "must be positive, found " + std::to_string(values[i]));
}

// Reports but does not correct: the value stays in the struct, and the error is what marks the
// content as unusable.
void RequirePositive(const JsonObjectReader& reader, std::string_view key, int value) {
  if (value <= 0) reader.Error(key, "must be positive, found " + std::to_string(value));
}

}  // namespace

void ReadTuning(const nlohmann::json& document, const std::string& file, GameConfigurations& tuning,
                ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  // Every member read below must also be named here, or a document that uses it is refused as
  // having an unknown member.
  reader.RejectUnknown({"maxSpeed", "acceleration", "collisionData", "analyticsLogMaxBytes", "storePageUrl",
                        "testNotificationConfig", "testDailyImpressionDataConfig"});
  reader.Float("maxSpeed", tuning.maxSpeed, Presence::Optional);
  reader.Float("acceleration", tuning.acceleration, Presence::Optional);
  // Below a few lines of events the log would rotate at every level.
  if (reader.Int("analyticsLogMaxBytes", tuning.analyticsLogMaxBytes, Presence::Optional) &&
      tuning.analyticsLogMaxBytes < 4096) {
    // The limit itself is accepted: 4096 passes and 4095 is reported.
    reader.Error("analyticsLogMaxBytes", "must be at least 4096 bytes, found " + std::to_string(tuning.analyticsLogMaxBytes));
  }
  // The address goes to the system's URL opener: only web pages, never a command or a file.
  if (reader.String("storePageUrl", tuning.storePageUrl, Presence::Optional) && !tuning.storePageUrl.empty() &&
      tuning.storePageUrl.rfind("https://", 0) != 0 && tuning.storePageUrl.rfind("http://", 0) != 0) {
    reader.Error("storePageUrl", "must be an http:// or https:// address, found \"" + tuning.storePageUrl + "\"");
  }
  reader.String("testNotificationConfig", tuning.testNotificationConfig, Presence::Optional);
  reader.String("testDailyImpressionDataConfig", tuning.testDailyImpressionDataConfig, Presence::Optional);
  // Keep this block last: a missing list returns from the function, and any member read after it
  // would be skipped.
  const nlohmann::json* steps = reader.Array("collisionData", Presence::Required);
  if (steps == nullptr) return;
  if (steps->empty()) reader.Error("collisionData", "needs at least one tilt step");
  for (size_t i = 0; i < steps->size(); ++i) {
    JsonObjectReader step_reader((*steps)[i], file, IndexedPath("collisionData", i), errors);
    if (!step_reader.IsObject()) continue;
    step_reader.RejectUnknown({"easeFunction", "duration", "offset"});
    CollisionData step;
    // The result of each read is joined with ok on the right, so the read happens even after an
    // earlier one failed. With ok on the left, && would stop at the first failure and the later
    // members would go unreported.
    bool ok = ReadEnum(step_reader, "easeFunction", step.easeFunction, &EaseFromIdentifier,
                       "an easing identifier (0 to 30)", Presence::Required);
    ok = step_reader.Float("duration", step.duration, Presence::Required) && ok;
    ok = step_reader.Float("offset", step.offset, Presence::Required) && ok;
    // Checked only when all three members were read, so the message never quotes a duration that
    // did not come from the document.
    if (ok && step.duration <= 0) {
      step_reader.Error("duration", "must be positive seconds, found " + std::to_string(step.duration));
      ok = false;
    }
    // Steps play in array order, so they are appended in the order they are listed.
    if (ok) tuning.collisionData.push_back(step);
  }
}

void ReadCatalogue(const nlohmann::json& document, const std::string& file, GameInformation& catalogue,
                   ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  reader.RejectUnknown({"chestStarCounts", "comboTimes", "coinSprite", "maxHeart", "timeFor1Heart",
                        "challengeGoldRewardPerLevel", "skinPrices", "skinPieceUnlockPrices"});
  // The entries are checked only after the list itself was read; a list that failed to read gets
  // no second complaint about its contents.
  if (reader.IntList("chestStarCounts", catalogue.chestStarCounts, Presence::Required))
    RequirePositiveList(reader, "chestStarCounts", catalogue.chestStarCounts, true);
  if (reader.IntList("comboTimes", catalogue.comboTimes, Presence::Required))
    RequirePositiveList(reader, "comboTimes", catalogue.comboTimes, true);
  reader.String("coinSprite", catalogue.coinSprite, Presence::Optional);
  if (reader.Int("maxHeart", catalogue.maxHeart, Presence::Optional)) RequirePositive(reader, "maxHeart", catalogue.maxHeart);
  if (reader.Int("timeFor1Heart", catalogue.timeFor1Heart, Presence::Optional))
    RequirePositive(reader, "timeFor1Heart", catalogue.timeFor1Heart);
  // Unlike the prices and times, zero is allowed here and means no gold per level; only negative
  // values are refused.
  if (reader.Int("challengeGoldRewardPerLevel", catalogue.challengeGoldRewardPerLevel, Presence::Optional) &&
      catalogue.challengeGoldRewardPerLevel < 0)
    reader.Error("challengeGoldRewardPerLevel", "must not be negative");
  if (reader.IntList("skinPrices", catalogue.skinPrices, Presence::Optional))
    RequirePositiveList(reader, "skinPrices", catalogue.skinPrices, true);
  // This list may be empty, hence the false, while skinPrices must have an entry if it is given.
  if (reader.IntList("skinPieceUnlockPrices", catalogue.skinPieceUnlockPrices, Presence::Optional))
    RequirePositiveList(reader, "skinPieceUnlockPrices", catalogue.skinPieceUnlockPrices, false);
}

void ReadItems(const nlohmann::json& document, const std::string& file, GameInformation& catalogue,
               ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  reader.RejectUnknown({"helpItemInfos", "itemInfos"});
  // A missing helpItemInfos skips only this block; itemInfos below is still read and checked.
  if (const nlohmann::json* list = reader.Array("helpItemInfos", Presence::Required)) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonObjectReader item_reader((*list)[i], file, IndexedPath("helpItemInfos", i), errors);
      if (!item_reader.IsObject()) continue;
      item_reader.RejectUnknown({"type", "sprite"});
      HelpItemInfo info;
      bool ok = ReadEnum(item_reader, "type", info.type, &HelpItemTypeFromInt, "a power-up type (0 DestroyCar, 1 Hint)",
                         Presence::Required);
      // As with the tilt steps, the read stands left of && so that a bad type does not hide a bad
      // sprite.
      ok = item_reader.String("sprite", info.sprite, Presence::Required) && ok;
      if (ok) catalogue.helpItemInfos.push_back(info);
    }
    // Runs after the whole list, because entries may come in any order. An entry dropped above for
    // a bad sprite does not count, so its type can be reported here as well. A new power-up type
    // has to be added to this list to become mandatory.
    for (HelpItemType type : {HelpItemType::DestroyCar, HelpItemType::Hint})
      if (catalogue.FindHelpItemInfo(type) == nullptr)
        reader.Error("helpItemInfos", "no entry for " + std::string(HelpItemTypeName(type)));
  }
  if (const nlohmann::json* list = reader.Array("itemInfos", Presence::Required)) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonObjectReader item_reader((*list)[i], file, IndexedPath("itemInfos", i), errors);
      if (!item_reader.IsObject()) continue;
      item_reader.RejectUnknown({"type", "icon", "itemNameTerm", "itemDescriptionTerm"});
      ItemInfo info;
      bool ok = ReadEnum(item_reader, "type", info.type, &ItemTypeFromInt, "an item type (0 Gold, 1 CarPiece)",
                         Presence::Required);
      ok = item_reader.String("icon", info.icon, Presence::Required) && ok;
      ok = item_reader.String("itemNameTerm", info.itemNameTerm, Presence::Required) && ok;
      ok = item_reader.String("itemDescriptionTerm", info.itemDescriptionTerm, Presence::Required) && ok;
      if (ok) catalogue.itemInfos.push_back(info);
    }
    // The same coverage rule for items: one usable entry each for Gold and CarPiece, whatever
    // their order in the file.
    for (ItemType type : {ItemType::Gold, ItemType::CarPiece})
      if (catalogue.FindItemInfo(type) == nullptr)
        reader.Error("itemInfos", "no entry for " + std::string(ItemTypeName(type)));
  }
}

void ReadMissions(const nlohmann::json& document, const std::string& file, GameInformation& catalogue,
                  ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  reader.RejectUnknown({"missionInfos"});
  const nlohmann::json* list = reader.Array("missionInfos", Presence::Required);
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    JsonObjectReader mission_reader((*list)[i], file, IndexedPath("missionInfos", i), errors);
    if (!mission_reader.IsObject()) continue;
    mission_reader.RejectUnknown({"id", "missionType", "target", "reward"});
    MissionInfo mission;
    bool ok = mission_reader.Int("id", mission.id, Presence::Required);
    ok = ReadEnum(mission_reader, "missionType", mission.missionType, &MissionTypeFromInt,
                  "a mission type (0 to 6)", Presence::Required) && ok;
    // The sign is tested only on a target that was really read, so a missing one is not also
    // reported as not positive.
    if (mission_reader.Int("target", mission.target, Presence::Required)) {
      if (mission.target <= 0) {
        mission_reader.Error("target", "must be positive, found " + std::to_string(mission.target));
        ok = false;
      }
    } else {
      ok = false;
    }
    // A mission may have no reward, and then keeps the default one of MissionInfo. Errors inside a
    // reward do not clear ok: the mission is still added, and the reported error is what makes the
    // load fail.
    if (const nlohmann::json* reward = mission_reader.Object("reward", Presence::Optional)) {
      // The nested reader gets the full path of the reward, so its errors read like
      // "missionInfos[2].reward.quantity" instead of starting again at the root.
      JsonObjectReader reward_reader(*reward, file, mission_reader.MemberPath("reward"), errors);
      reward_reader.RejectUnknown({"itemType", "quantity"});
      ReadEnum(reward_reader, "itemType", mission.reward.itemType, &ItemTypeFromInt, "an item type (0 Gold, 1 CarPiece)",
               Presence::Required);
      reward_reader.Int("quantity", mission.reward.quantity, Presence::Required);
    }
    // Missions keep their order in the file; one with a bad id, type or target is left out.
    if (ok) catalogue.missionInfos.push_back(mission);
  }
}

}  // namespace gridlot::content_reading
