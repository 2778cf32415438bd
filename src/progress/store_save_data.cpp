/*
 * Moves the store record between memory and its JSON file. Load returns the record together with
 * its origin, and for any origin but Saved the record is blank: nothing owned and both selections
 * 0. Choosing default skins is left to the caller, since no product database is known here. Save
 * turns the record into text first and only then touches the disk.
 */
#include "progress/store_save_data.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/services/log.h"
#include "platform/services/replace_file.h"
#include "progress/record_json_mapping.h"
#include "progress/rescue_name.h"

namespace gridlot {
namespace {

void KeepAside(const std::filesystem::path& file, const std::string& reason) {
  const std::filesystem::path folder = file.parent_path();
  // If StoreData.dat.corrupt and StoreData.dat.corrupt.1 exist, the result is
  // StoreData.dat.corrupt.2. A failing exists call returns false, which ends the search instead of
  // prolonging it.
  const std::string name = FirstFreeRescueName(StoreSaveData::kCorruptFileName, [&](const std::string& candidate) {
    std::error_code ignored;
    return std::filesystem::exists(folder / candidate, ignored);
  });
  std::error_code error;
  // The new name is in the same folder, so the data is renamed rather than copied.
  std::filesystem::rename(file, folder / name, error);
  if (error) {
    Log::Error("[Store Module] {}; could not keep it aside ({}); starting from defaults", reason, error.message());
    return;
  }
  Log::Error("[Store Module] {}; kept it as {} and starting from defaults", reason, name);
}

}  // namespace

bool StoreSaveData::IsProductUnlocked(int32_t id) const {
  return std::find(unlockedProductsIds.begin(), unlockedProductsIds.end(), id) != unlockedProductsIds.end();
}

void StoreSaveData::UnlockProduct(int32_t id) {
  // Keeps ids unique in the owned list, which matters because StoreModule::PriceForOwned counts
  // its entries. Unlocking again also does not bring back the red marker.
  if (IsProductUnlocked(id)) return;
  unlockedProductsIds.push_back(id);
  notSelectedProductIds.push_back(id);
}

std::filesystem::path StoreSaveData::FilePath(const std::filesystem::path& data_folder) {
  return data_folder / kFileName;
}

StoreSaveDataLoad StoreSaveData::Load(const std::filesystem::path& data_folder) {
  const std::filesystem::path file = FilePath(data_folder);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {StoreSaveData{}, StoreSaveDataOrigin::NoneYet};

  // Binary mode hands the parser the bytes as stored, without line-ending translation.
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream contents;
  if (stream.is_open()) contents << stream.rdbuf();
  if (!stream.is_open() || stream.bad()) {
    // Left in place: it may be readable on the next start.
    Log::Error("[Store Module] {} could not be opened; starting from defaults", file.string());
    return {StoreSaveData{}, StoreSaveDataOrigin::Unreadable};
  }
  Result<StoreSaveData> read = ReadRecordText<StoreSaveData>(contents.str(), file.string());
  if (!read) {
    KeepAside(file, read.ErrorMessage());
    return {StoreSaveData{}, StoreSaveDataOrigin::Unreadable};
  }
  return {std::move(read).Value(), StoreSaveDataOrigin::Saved};
}

Status StoreSaveData::Save(const std::filesystem::path& data_folder) const {
  const std::filesystem::path file = FilePath(data_folder);
  Result<std::string> text = WriteRecordText(*this);
  // Returning here leaves the previous file as it was.
  if (!text) return Failure{file.string() + ": " + text.ErrorMessage()};

  std::error_code folder_error;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(data_folder, folder_error);
  if (folder_error) return Failure{file.string() + ": cannot create the folder (" + folder_error.message() + ")"};

  return ReplaceFileContents(file, data_folder / kTemporaryFileName, text.Value(), Durability::Synced);
}

void StoreSaveData::ClearSaveData(const std::filesystem::path& data_folder) {
  std::error_code error;
  // Removing a missing file sets no error, so only a real failure is logged.
  std::filesystem::remove(FilePath(data_folder), error);
  if (error) Log::Error("[Store Module] {} could not be deleted ({})", FilePath(data_folder).string(), error.message());
}

}  // namespace gridlot
