/*
 * Follows a component that allows one living instance through a scene change, a rival copy, a
 * repeated start and its own destruction. Awake hands the static pointer to KeepOneInstance, and
 * OnDestroy clears it, so the pointer does not dangle after the kept one goes.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/keep_one_instance.h"

namespace gridlot {
namespace {

class Service : public Component {
 public:
  static inline Service* instance = nullptr;
  void Awake() override { kept = KeepOneInstance(this, instance, registered_); }
  void OnDestroy() override {
    // A rejected copy is destroyed too, while the pointer still names the first one; clearing it
    // without this check would lose the survivor.
    if (instance == this) instance = nullptr;
  }
  bool kept = false;

 private:
  bool registered_ = false;
};

TEST(KeepOneInstance, TheFirstIsKeptAcrossScenesAndALaterCopyRemovesItsObject) {
  Engine engine;
  HeadlessDriver driver{engine, 0.02f};
  Ref<GameObject> first = GameObject::Create("First");
  Service* service = first->AddComponent<Service>();
  ASSERT_EQ(Service::instance, service);
  EXPECT_TRUE(service->kept);

  engine.LoadScene();
  driver.Frame();
  ASSERT_TRUE(first) << "kept across the scene load";
  EXPECT_EQ(Service::instance, service);

  Ref<GameObject> second = GameObject::Create("Second");
  Service* copy = second->AddComponent<Service>();
  EXPECT_FALSE(copy->kept);
  // The copy's object stays alive until this frame removes it.
  driver.Frame();
  EXPECT_FALSE(second) << "the later copy destroyed its own object";
  EXPECT_EQ(Service::instance, service);

  service->Awake();
  EXPECT_FALSE(service->kept) << "a second start of the kept one does nothing";
  EXPECT_EQ(Service::instance, service);
  GameObject::Destroy(first.get());
  driver.Frame();
  EXPECT_EQ(Service::instance, nullptr);
}

}  // namespace
}  // namespace gridlot
