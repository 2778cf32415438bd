#pragma once
// A small skin catalogue for the store and mission tests: a default skin (id 1), two skins
// built from pieces (id 3 with three pieces, id 5 with two), two store-random skins (ids 2 and
// 4) and an environment skin (id 101), with one mission per piece and short price lists.
#include <memory>
#include <string>

#include "content/car_skin_product.h"
#include "content/environment_skin_product.h"
#include "content/game_information.h"
#include "content/product_database.h"
#include "progress/store_module.h"

namespace gridlot::testing_support {

struct SkinCatalogue {
  ProductDatabase database;
  GameInformation information;

  SkinCatalogue() {
    AddCarSkin(1, 0, true);
    AddCarSkin(3, 3, false);
    AddCarSkin(2, 0, false);
    AddCarSkin(5, 2, false);
    AddCarSkin(4, 0, false);
    auto environment = std::make_unique<EnvironmentSkinProduct>();
    environment->ID = 101;
    environment->IsDefault = true;
    database.products.push_back(std::move(environment));
    // Skin 3's missions, then skin 5's.
    information.missionInfos = {{1, MissionType::ClearNormal, 3},
                                {2, MissionType::FreeCar, 10},
                                {3, MissionType::CollectStar, 10},
                                {4, MissionType::FreeLongCar, 2},
                                {5, MissionType::BumbCar, 4}};
    information.skinPrices = {300, 400, 500};
    information.skinPieceUnlockPrices = {100, 300};
  }

  void AddCarSkin(int id, int pieces, bool isDefault) {
    auto skin = std::make_unique<CarSkinProduct>();
    skin->ID = id;
    skin->ProductName = "Skin" + std::to_string(id);
    skin->numberOfPieces = pieces;
    skin->IsDefault = isDefault;
    const char* names[] = {"hood", "doors", "roof", "wheels", "spoiler", "exhaust"};
    for (int piece = 0; piece < pieces && piece < 6; ++piece)
      skin->carSkinInGarageController.pieces.push_back(names[piece]);
    database.products.push_back(std::move(skin));
  }

  // The store on this catalogue, its record kept in `folder` (empty: in memory).
  void UseStore(const std::filesystem::path& folder = {}) const { StoreModule::Use({&database, &information, folder}); }
};

}  // namespace gridlot::testing_support
