#pragma once
// An environment skin: the look of the lot and one obstacle model per obstacle kind.
#include <vector>

#include "content/obstacle_model.h"
#include "content/store_product.h"
#include "platform/engine/math.h"

namespace gridlot {

class EnvironmentSkinProduct : public StoreProduct {
 public:
  EnvironmentSkinProduct() { Type = StoreProductType::EnvironmentSkin; }

  Color lotColor;     // asphalt of the lot
  Color lineColor;    // cell lines
  Color roadColor;    // the road round the lot
  Color groundColor;  // grass or pavement beyond the road
  // Entry i is the model of obstacle kind i of the level database's catalogue.
  std::vector<ObstacleModel> ObstacleModels;

  const ObstacleModel* GetObstacleModel(int obstacle_kind_position) const {
    if (obstacle_kind_position < 0 || obstacle_kind_position >= int(ObstacleModels.size())) return nullptr;
    return &ObstacleModels[size_t(obstacle_kind_position)];
  }
};

}  // namespace gridlot
