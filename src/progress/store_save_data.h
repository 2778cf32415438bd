#pragma once
// The skin store's saved record, "StoreData.dat" in the data folder, kept apart from the player
// record. Written atomically (temporary file in the same folder, flushed to disk, renamed), so a
// crash leaves either the old or the new record. The file holds the record as compact JSON.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/services/result.h"

namespace gridlot {

struct StoreSaveDataLoad;

class StoreSaveData {
 public:
  static constexpr const char* kJsonTypeName = "StoreSaveData";
  static constexpr const char* kFileName = "StoreData.dat";
  static constexpr const char* kTemporaryFileName = "StoreData.dat.tmp";
  static constexpr const char* kCorruptFileName = "StoreData.dat.corrupt";

  std::vector<int32_t> unlockedProductsIds;  // owned, in unlock order
  std::vector<int32_t> notSelectedProductIds;  // owned but not looked at yet (red marker)
  std::vector<int32_t> collectedAllPiecesProduct;  // pieces complete, not bought yet
  int32_t selectedCharacterSkinId = 0;
  int32_t selectedEnvironmentSkinId = 0;

  bool IsProductUnlocked(int32_t id) const;
  // Appends to the owned and the not-looked-at lists unless already owned.
  void UnlockProduct(int32_t id);

  static std::filesystem::path FilePath(const std::filesystem::path& data_folder);
  // A file that cannot be parsed is renamed to StoreData.dat.corrupt (or .corrupt.1, … when
  // that is taken) and logged; the store then starts from defaults.
  static StoreSaveDataLoad Load(const std::filesystem::path& data_folder);
  // Creates the folder when missing. The error names the file.
  Status Save(const std::filesystem::path& data_folder) const;
  // Deletes the file (the full progress reset); a missing file is fine.
  static void ClearSaveData(const std::filesystem::path& data_folder);

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("unlockedProductsIds", self.unlockedProductsIds);
    visit("notSelectedProductIds", self.notSelectedProductIds);
    visit("collectedAllPiecesProduct", self.collectedAllPiecesProduct);
    visit("selectedCharacterSkinId", self.selectedCharacterSkinId);
    visit("selectedEnvironmentSkinId", self.selectedEnvironmentSkinId);
  }
};

enum class StoreSaveDataOrigin {
  Saved,  // read from the file
  NoneYet,  // no file: the store applies its default skins
  Unreadable,  // the file was kept aside (or could not be opened); defaults as for NoneYet
};

struct StoreSaveDataLoad {
  StoreSaveData data;
  StoreSaveDataOrigin origin = StoreSaveDataOrigin::NoneYet;
};

}  // namespace gridlot
