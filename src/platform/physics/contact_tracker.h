#pragma once
// Turns each step's set of touching collider pairs into contact and trigger events.
//
// After a step the world lists every pair of shapes with a contact point at distance <= 0.
// Against the previous step's list, a new solid pair raises OnCollisionEnter, a new trigger
// pair OnTriggerEnter, every listed trigger pair OnTriggerStay (also in the step it entered),
// and a trigger pair that is gone OnTriggerExit. A collider taken out of the world (switched
// off, object switched off or destroyed) ends its trigger pairs with OnTriggerExit at once,
// inside the call that took it out, while it still exists.
//
// Events are buffered and delivered after the step, each to every component (switched on or
// not, as the engine the game was written for) of the collider's object and of the object of
// the body it belongs to, one side of the pair after the other. Delivery skips destroyed and
// inactive objects, and pairs that an earlier callback ended; a side is owed an exit only if
// it was told of the enter.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/object.h"
#include "platform/physics/collision.h"

namespace gridlot {

class Collider;
class Component;
class GameObject;

// One step's contact between two colliders; `first` is the one with the smaller id.
struct TouchingPair {
  Collider* first = nullptr;
  Collider* second = nullptr;
  uint64_t firstId = 0;
  uint64_t secondId = 0;
  bool trigger = false;
  const void* source = nullptr;  // the world's handle for reading the contact points
};

// The contact points of a pair, seen from `first`.
struct TouchingContacts {
  int pointCount = 0;
  std::array<ContactPoint, 4> points;  // normal from second towards first
  Vector3 relativeVelocity;            // first's velocity minus second's

  void AddPoint(const ContactPoint& point);  // keeps the deepest four
};

class ContactTracker {
 public:
  // Reads the contact points of a pair that begins touching (only those are read).
  using ContactReader = std::function<void(const TouchingPair&, TouchingContacts&)>;

  // Diffs this step's pairs (any order, duplicates dropped) against the last step's and
  // delivers the events. Reorders `touching`.
  void Update(std::vector<TouchingPair>& touching, const ContactReader& read_contacts);
  // The collider is leaving the world: its pairs end now, trigger pairs with OnTriggerExit.
  void ColliderRemoved(uint64_t id);
  void Clear();
  size_t pairCount() const { return pairs_.size(); }

 private:
  enum class EventKind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
  struct Pair {
    uint64_t firstId = 0;
    uint64_t secondId = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger = false;
    bool entered[2] = {false, false};  // each side told of the enter is owed an exit
  };
  struct Event {
    EventKind kind;
    uint64_t firstId;
    uint64_t secondId;
    Ref<Collider> first;
    Ref<Collider> second;
    int contacts = -1;                // index in contacts_ of a collision enter
    bool exitTo[2] = {false, false};  // the sides an exit goes to
  };

  static Event MakeEvent(EventKind kind, const TouchingPair& touching);
  void QueueBegin(const TouchingPair& touching, const ContactReader& read_contacts);
  static bool OwesExit(const Pair& pair) { return pair.trigger && (pair.entered[0] || pair.entered[1]); }
  static Event ExitOf(const Pair& pair);
  void DeliverQueued();
  void Deliver(const Event& event);
  static void DeliverExit(const Event& event);
  static void DeliverToSide(EventKind kind, Collider* self, Collider* other, const Collision* collision);
  static void DeliverToObject(GameObject* object, EventKind kind, Collider* other, const Collision* collision);
  Pair* FindPair(uint64_t first_id, uint64_t second_id);

  std::vector<Pair> pairs_;  // sorted by (firstId, secondId)
  std::vector<Pair> nextPairs_;
  std::vector<Event> queue_;
  std::vector<TouchingContacts> contacts_;  // of this step's collision enters
  bool delivering_ = false;
};

}  // namespace gridlot
