/*
 * Exercises the frame loop and object lifecycle through a headless driver that advances time by a
 * fixed amount per frame. A recording component writes its callbacks to a shared list, and tests
 * compare that list before and after frames to see what happens at once and what waits. Switching
 * an object calls back immediately, while Start, updates, queued actions and destruction wait for
 * a frame. Other cases cover scene changes, cached activity, parent transforms and pooling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/object_pool.h"
#include "platform/services/main_thread_queue.h"

namespace gridlot {
namespace {

// Appends every callback it receives to a shared list, as "name:Callback".
class Recorder : public Component {
 public:
  // The list is borrowed, not owned, and must outlive the component because OnDestroy still writes
  // to it.
  Recorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) { log_->push_back(label_ + ":" + callback); }
  std::vector<std::string>* log_;
  std::string label_;
};

struct FrameLoopTest : testing::Test {
  std::vector<std::string> log;  // declared first: the engine's teardown still writes to it
  Engine engine;
  // The frame length equals one physics step, so tests using this driver can expect one
  // FixedUpdate per frame.
  HeadlessDriver driver{engine, 0.02f};
};

TEST_F(FrameLoopTest, LifecycleOrderWithinFrames) {
  GameObject* object = GameObject::Create("a");
  object->AddComponent<Recorder>(&log, "a");
  // Adding a component to an active object runs these two before AddComponent returns; Start is
  // left for the first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  driver.Frame();  // one 0.02 s frame holds exactly one physics step
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  object->SetActive(false);
  driver.Frame();
  object->SetActive(true);
  GameObject::Destroy(object);
  // The frame run while the object was off added no entries, and Destroy has not called anything
  // yet.
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));
  log.clear();
  driver.Frame();
  // An object waiting for destruction gets no further updates; the next frame only disables and
  // removes it. OnDisable comes before OnDestroy.
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(FrameLoopTest, InactiveObjectsWakeWhenSwitchedOn) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->AddComponent<Recorder>(&log, "child");
  driver.Frame();
  // An inactive parent holds back even Awake, although the child's own switch is on.
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
  driver.Frame();
  EXPECT_EQ(log[2], "child:Start");
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
  // A second driver on the same engine, used in place of the fixture's so that frames and physics
  // steps no longer line up.
  HeadlessDriver sixty(engine, 1.0f / 60.0f);
  GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
  sixty.Frames(60);
  auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
  EXPECT_EQ(count("a:Update"), 60);
  EXPECT_EQ(count("a:FixedUpdate"), 50);  // 1 s / 0.02 s
  log.clear();
  Time::SetTimeScale(0.5f);
  sixty.Frames(60);
  // Sixty frames are one real second but half a scaled one, and 0.5 s / 0.02 s is 25 steps.
  EXPECT_EQ(count("a:FixedUpdate"), 25);
  // Two real seconds have passed, of which the second counted half: 1 + 0.5 = 1.5 scaled seconds.
  EXPECT_NEAR(engine.time().unscaledTime, 2.0, 1e-6);
  EXPECT_NEAR(engine.time().time, 1.5, 1e-6);
  Time::SetTimeScale(0);
  log.clear();
  sixty.Frames(10);
  EXPECT_EQ(count("a:FixedUpdate"), 0);
  // At scale zero no physics time builds up, but frames still update, so code in Update keeps
  // running during a pause.
  EXPECT_EQ(count("a:Update"), 10);
}

TEST_F(FrameLoopTest, ActionsForTheNextPhysicsStepRunAfterIt) {
  class Stepper : public Component {
   public:
    std::vector<std::string>* log;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override {
      if (!scheduled) {
        scheduled = true;
        // Update comes after this frame's physics step, so the action waits for the step in the
        // following frame. The flag keeps later updates from scheduling it again. The lambda holds
        // a bare pointer to the component, which must still exist when it runs.
        engine().RunAfterNextPhysicsStep([this] { log->push_back("after step"); });
      }
    }
    Engine& engine() { return gameObject()->engine(); }
    bool scheduled = false;
  };
  auto* stepper = GameObject::Create("s")->AddComponent<Stepper>();
  // Setting the pointer after AddComponent is early enough, since the callbacks that use it run
  // from a frame.
  stepper->log = &log;
  driver.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate"}));
  driver.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "after step"}));
}

TEST_F(FrameLoopTest, MainThreadQueueDrainsOncePerFrameInOrder) {
  std::vector<int> ran;
  // The queue is one shared instance, and the lambdas refer to a local list, so they must all have
  // run before this test returns.
  MainThreadQueue::Instance().Post([&] {
    ran.push_back(1);
    MainThreadQueue::Instance().Post([&] { ran.push_back(3); });  // waits for the next frame
  });
  MainThreadQueue::Instance().Post([&] { ran.push_back(2); });
  driver.Frame();
  // A job posted while the queue drains is left for later; otherwise a job that reposts itself
  // could hold up the frame forever.
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  driver.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(FrameLoopTest, SceneChangeKeepsMarkedObjects) {
  GameObject* kept = GameObject::Create("service");
  GameObject::DontDestroyOnLoad(kept);
  GameObject* child = GameObject::Create("child", &kept->transform());
  GameObject::Create("level");
  // The callback fills the new scene after the old objects are cleared, so what it creates
  // survives. No frame is needed before the results can be checked.
  engine.LoadScene([] { GameObject::Create("new level"); });
  EXPECT_NE(engine.Find("service"), nullptr);
  // The child was never marked itself; it is kept because it hangs under a marked object.
  EXPECT_EQ(engine.Find("child"), child);
  EXPECT_EQ(engine.Find("level"), nullptr);
  EXPECT_NE(engine.Find("new level"), nullptr);
}

TEST_F(FrameLoopTest, FindByTypeSkipsInactiveUnlessAsked) {
  GameObject* object = GameObject::Create("a");
  auto* recorder = object->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), recorder);
  object->SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), recorder);
}

// activeInHierarchy is remembered between asks: every switch of an object or an ancestor, and
// every move under another parent, must show at once in the whole subtree.
TEST_F(FrameLoopTest, ActiveInHierarchyFollowsSwitchesAndParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* middle = GameObject::Create("middle", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &middle->transform());
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  const auto states = [&] {
    return std::vector<bool>{root->activeInHierarchy(), middle->activeInHierarchy(), leaf->activeInHierarchy()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
  root->SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  // This changes just the object's own switch, as its parent is already off. The setting must be
  // remembered, so turning the root on again revives the root alone.
  middle->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  middle->SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
  // The moved object's own switch stays on, yet it and the leaf go inactive because the new parent
  // is off. Passing false declines the default of keeping the world pose, which has no bearing
  // here.
  middle->transform().SetParent(&off->transform(), false);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  off->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  off->SetActive(false);
  leaf->transform().SetParent(&root->transform(), false);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(engine.Find("leaf"), leaf);
  // Looking up by name passes over inactive objects, and this one still sits under the
  // switched-off parent.
  EXPECT_EQ(engine.Find("middle"), nullptr);
}

TEST_F(FrameLoopTest, RefsNoticeDestruction) {
  GameObject* object = GameObject::Create("a");
  Ref<GameObject> ref(object);
  EXPECT_TRUE(ref);
  GameObject::Destroy(object);
  EXPECT_TRUE(ref);  // objects go at the end of the frame
  driver.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(FrameLoopTest, TransformHierarchyComposesWorldPose) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned onto x as (2, 0, 0), then moved by 10
  // to x = 12.
  Vector3 world = child->transform().position();
  EXPECT_NEAR(world.x, 12, 1e-5);
  EXPECT_NEAR(world.z, 0, 1e-5);
  child->transform().SetPosition({10, 0, 4});
  // Going the other way, the world offset (0, 0, 4) turns back to (-4, 0, 0) and is divided by the
  // scale 2.
  EXPECT_NEAR(child->transform().localPosition().x, -2, 1e-5);
  // Re-parenting keeps the world pose by default.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().z, 4, 1e-5);
  // Keeping the world pose means the child takes over the parent's scale of 2 as its own.
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-5);
}

class Pooled : public Component {};

TEST_F(FrameLoopTest, PoolsReuseInstances) {
  int made = 0;
  ObjectPool<Pooled> pool([&] {
    ++made;
    return GameObject::Create("pooled")->AddComponent<Pooled>();
  });
  pool.Prewarm(2);
  EXPECT_EQ(made, 2);
  Pooled* a = pool.Take();
  Pooled* b = pool.Take();
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_NE(a, b);
  pool.Give(a);
  // If the second return were listed as well, two later takers would receive the same instance.
  pool.Give(a);  // twice is once
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool.Take(), a);
  pool.Take();
  // One instance is still out and the other has just been taken again, so the pool is empty and
  // has to make a third. A double entry would have left the count at 2.
  EXPECT_EQ(made, 3);
}

}  // namespace
}  // namespace gridlot
