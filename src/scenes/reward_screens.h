#pragma once
// The reward screens joined to the game session: the kept reward popup (its item and coin
// icons for this scene's catalogue) and the scene's daily reward and power-up video offer, all
// flying their icons with the game controller's item and coin effects.
namespace gridlot {

struct Content;
class GameController;
struct GameScreenRefs;

void BindRewardScreens(GameController& game, const Content& content, GameScreenRefs& refs);

}  // namespace gridlot
