#pragma once
// The catalogue values that the hearts follow. While a game runs they come from the game
// catalogue; without one (authoring tools, or before the catalogue is loaded) there is none.
#include <optional>

namespace gridlot {

struct HeartCatalogue {
  int maxHeart = 5;
  int timeFor1Heart = 1800;  // seconds
};

// The running game's values, or none outside a running game.
std::optional<HeartCatalogue> RunningHeartCatalogue();
// Set by whoever loads the game catalogue; none again on teardown.
void SetRunningHeartCatalogue(std::optional<HeartCatalogue> catalogue);

}  // namespace gridlot
