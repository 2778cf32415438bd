/*
 * Compares tables that come from different content files, once they have been read into one
 * Content. CheckAcrossFiles runs three independent checks, which only read `content` and append to
 * `errors`, so a failure in one does not stop the next and a single load can report several
 * problems. An error carries the label of the file whose table falls short.
 */
#include <numeric>

#include "content/content_readers.h"

namespace gridlot::content_reading {
namespace {

void CheckCarSkins(const Content& content, const FileLabels& labels, ContentErrors& errors) {
  std::vector<const CarSkinProduct*> skins = content.productDatabase.CarSkins();
  if (skins.empty()) errors.Add(labels.store, "products", "no car skin");
  int defaults = 0;
  for (const CarSkinProduct* skin : skins) defaults += skin->IsDefault ? 1 : 0;
  // An empty list is already reported above; the guard keeps it from being reported a second time
  // as lacking a default.
  if (!skins.empty() && defaults == 0) errors.Add(labels.store, "products", "no default car skin");
  // A kind's icon is icons[id - 1] of the selected car skin.
  const auto& kinds = content.levelDatabase.movableObjects;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const MovableObject* kind = kinds[i].get();
    for (const CarSkinProduct* skin : skins) {
      // Ids count from 1, so id n needs at least n icons: with 3 icons, ids 1 to 3 pass and id 4
      // is reported. Every failing pair of kind and skin gets its own error.
      if (skin->ID < 1 || skin->ID > int(kind->icons.size()))
        errors.Add(labels.kinds, IndexedPath("movableObjects", i) + ".icons",
                   "has " + std::to_string(kind->icons.size()) + " icons but car skin id " + std::to_string(skin->ID) +
                       " needs icon " + std::to_string(skin->ID));
    }
  }
}

void CheckEnvironmentSkins(const Content& content, const FileLabels& labels, ContentErrors& errors) {
  std::vector<const EnvironmentSkinProduct*> skins = content.productDatabase.EnvironmentSkins();
  if (skins.empty()) errors.Add(labels.store, "products", "no environment skin");
  int defaults = 0;
  for (const EnvironmentSkinProduct* skin : skins) defaults += skin->IsDefault ? 1 : 0;
  if (!skins.empty() && defaults == 0) errors.Add(labels.store, "products", "no default environment skin");
}

void CheckMissionsAndPrices(const Content& content, const FileLabels& labels, ContentErrors& errors) {
  std::vector<const CarSkinProduct*> piece_built = content.productDatabase.PieceBuiltCarSkins();
  int pieces = std::accumulate(piece_built.begin(), piece_built.end(), 0,
                               [](int sum, const CarSkinProduct* skin) { return sum + skin->numberOfPieces; });
  int missions = int(content.gameInformation.missionInfos.size());
  // Piece-built skins of 4 and 6 pieces need 10 missions: 9 is an error, while 10 or more pass.
  if (missions < pieces)
    errors.Add(labels.missions, "missionInfos",
               "has " + std::to_string(missions) + " missions but the piece-built skins have " + std::to_string(pieces) +
                   " pieces (one mission per piece)");
  int unlock_prices = int(content.gameInformation.skinPieceUnlockPrices.size());
  // One price per piece-built skin is enough; surplus prices pass.
  if (unlock_prices < int(piece_built.size()))
    errors.Add(labels.catalogue, "skinPieceUnlockPrices",
               "has " + std::to_string(unlock_prices) + " prices but there are " + std::to_string(piece_built.size()) +
                   " piece-built skins");
}

}  // namespace

void CheckAcrossFiles(const Content& content, const FileLabels& labels, ContentErrors& errors) {
  CheckCarSkins(content, labels, errors);
  CheckEnvironmentSkins(content, labels, errors);
  CheckMissionsAndPrices(content, labels, errors);
}

}  // namespace gridlot::content_reading
