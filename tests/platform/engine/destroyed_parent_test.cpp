// A component that destroys its own object in Awake (a second copy of a kept singleton) while
// its builder goes on to create children under it: the children go with the object.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"

namespace gridlot {
namespace {

class SelfDestroyingCopy : public Component {
 public:
  void Awake() override { GameObject::Destroy(gameObject()); }
};

TEST(DestroyedParentTest, ChildrenMadeUnderAnObjectBeingDestroyedGoWithIt) {
  Engine engine;
  HeadlessDriver driver(engine);
  GameObject* kept = GameObject::Create("Kept");
  GameObject::DontDestroyOnLoad(kept);
  GameObject* holder = GameObject::Create("Holder", &kept->transform());
  holder->AddComponent<SelfDestroyingCopy>();
  GameObject* child = GameObject::Create("Child", &holder->transform());
  GameObject::Create("Grandchild", &child->transform());

  driver.Frame();
  EXPECT_EQ(engine.Find("Holder"), nullptr);
  EXPECT_EQ(engine.Find("Child"), nullptr);
  EXPECT_TRUE(kept->transform().children().empty());
  // A scene change walks every object's parents: none may point at freed memory.
  engine.LoadScene();
  ASSERT_EQ(engine.objects().size(), 1u) << "the children outlived their parent";
  EXPECT_EQ(engine.objects().front().get(), kept);
}

}  // namespace
}  // namespace gridlot
