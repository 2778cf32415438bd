/*
 * Compares two sorted lists of touching pairs, last step's and this step's, and turns the
 * differences into queued events that go out once the comparison is done. Callbacks may change the
 * world, so pairs_ is already up to date when the first one runs, and each enter or stay looks its
 * pair up again before every side is told. The flags in a pair's `entered` tie enters to exits
 * across steps. Removing a collider bypasses the queue and delivers its exits directly, possibly
 * from within another delivery.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <deque>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

namespace {
// Orders by first id, then by second: (1, 9) comes before (2, 3). The merge in Update and the
// binary search in FindPair both depend on this one order, so it can't be changed for one alone.
bool KeyLess(uint64_t a_first, uint64_t a_second, uint64_t b_first, uint64_t b_second) {
  return a_first != b_first ? a_first < b_first : a_second < b_second;
}

// The stored contacts are seen from `first`. For `second` the velocity and normals change sign and
// each point's colliders swap: a normal of (0, 1, 0) with velocity (0, -3, 0) becomes (0, -1, 0)
// with (0, 3, 0).
Collision MakeCollision(Collider* first, Collider* second, const TouchingContacts& touching, bool seen_from_first) {
  Collision collision;
  Collider* other = seen_from_first ? second : first;
  collision.collider = other;
  collision.rigidbody = other->attachedRigidbody();
  collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject() : other->gameObject();
  collision.transform = &collision.gameObject->transform();
  collision.relativeVelocity = seen_from_first ? touching.relativeVelocity : -touching.relativeVelocity;
  collision.contacts.reserve(touching.pointCount);
  for (int i = 0; i < touching.pointCount; ++i) {
    ContactPoint point = touching.points[i];
    if (!seen_from_first) {
      point.normal = -point.normal;
      std::swap(point.thisCollider, point.otherCollider);
    }
    collision.contacts.push_back(point);
  }
  return collision;
}
}  // namespace

void TouchingContacts::AddPoint(const ContactPoint& point) {
  if (pointCount < static_cast<int>(points.size())) {
    points[pointCount++] = point;
    return;
  }
  // With the array full, the largest separation is the shallowest point, and only a deeper one
  // replaces it. Holding -0.04, -0.03, -0.02 and -0.01, a new -0.025 takes the place of -0.01,
  // while a new -0.005 is dropped.
  auto shallowest = std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return a.separation < b.separation;
  });
  if (point.separation < shallowest->separation) *shallowest = point;
}

void ContactTracker::Update(std::vector<TouchingPair>& touching, const ContactReader& read_contacts) {
  std::sort(touching.begin(), touching.end(), [](const TouchingPair& a, const TouchingPair& b) {
    return KeyLess(a.firstId, a.secondId, b.firstId, b.secondId);
  });
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [](const TouchingPair& a, const TouchingPair& b) {
                               return a.firstId == b.firstId && a.secondId == b.secondId;
                             }),
                 touching.end());
  contacts_.clear();

  nextPairs_.clear();
  size_t old_index = 0, new_index = 0;
  // Walks both sorted lists together, always taking the smaller key. With old pairs (1,2), (1,5)
  // and new pairs (1,2), (3,4), the first matches and carries on, (1,5) has ended and (3,4)
  // begins.
  while (old_index < pairs_.size() || new_index < touching.size()) {
    const bool old_left = old_index < pairs_.size();
    const bool new_left = new_index < touching.size();
    if (old_left && (!new_left || KeyLess(pairs_[old_index].firstId, pairs_[old_index].secondId,
                                          touching[new_index].firstId, touching[new_index].secondId))) {
      const Pair& ended = pairs_[old_index++];  // no longer touching
      // Queued rather than delivered: a callback here could reach ColliderRemoved and erase from
      // pairs_ in the middle of the walk.
      if (OwesExit(ended)) queue_.push_back(ExitOf(ended));
      continue;
    }
    const TouchingPair& now = touching[new_index++];
    Pair* before = nullptr;
    if (old_left && pairs_[old_index].firstId == now.firstId && pairs_[old_index].secondId == now.secondId) {
      before = &pairs_[old_index++];
    }
    if (before && before->trigger == now.trigger) {
      // The old record is copied whole to keep its `entered` flags; a fresh one would lose the
      // exits still owed.
      nextPairs_.push_back(*before);
      if (now.trigger) queue_.push_back(MakeEvent(EventKind::TriggerStay, now));
      continue;
    }
    // The old pair ends before the new one begins, so the exit is queued ahead of any enter. A
    // pair that was solid owes no exit, and the new record starts with both `entered` flags false.
    if (before && OwesExit(*before)) queue_.push_back(ExitOf(*before));  // changed between solid and trigger
    Pair begun;
    begun.firstId = now.firstId;
    begun.secondId = now.secondId;
    begun.first = now.first;
    begun.second = now.second;
    begun.trigger = now.trigger;
    nextPairs_.push_back(begun);
    QueueBegin(now, read_contacts);
  }
  // Has to precede delivery, because FindPair must see this step's pairs: those that just began
  // would otherwise be taken for ended and their events dropped.
  pairs_.swap(nextPairs_);
  DeliverQueued();
}

ContactTracker::Event ContactTracker::MakeEvent(EventKind kind, const TouchingPair& touching) {
  return Event{kind, touching.firstId, touching.secondId, touching.first, touching.second};
}

void ContactTracker::QueueBegin(const TouchingPair& touching, const ContactReader& read_contacts) {
  if (touching.trigger) {
    queue_.push_back(MakeEvent(EventKind::TriggerEnter, touching));
    queue_.push_back(MakeEvent(EventKind::TriggerStay, touching));
    return;
  }
  // Read now, before any callback can change the world the points come from.
  Event event = MakeEvent(EventKind::CollisionEnter, touching);
  // An index, not a pointer, since contacts_ may reallocate as later pairs add their entries.
  event.contacts = static_cast<int>(contacts_.size());
  read_contacts(touching, contacts_.emplace_back());
  queue_.push_back(event);
}

// The flags travel with the event because the pair itself is no longer in the list when the exit
// is delivered.
ContactTracker::Event ContactTracker::ExitOf(const Pair& pair) {
  Event event{EventKind::TriggerExit, pair.firstId, pair.secondId, pair.first, pair.second};
  event.exitTo[0] = pair.entered[0];
  event.exitTo[1] = pair.entered[1];
  return event;
}

void ContactTracker::ColliderRemoved(uint64_t id) {
  auto ends = [id](const Pair& pair) { return pair.firstId == id || pair.secondId == id; };
  // Exits are copied out and the pairs erased before any callback runs. A callback may remove
  // another collider and re-enter this method, which must neither disturb a loop over pairs_ nor
  // send the same exit twice.
  std::vector<Event> exits;
  for (const Pair& pair : pairs_) {
    if (ends(pair) && OwesExit(pair)) exits.push_back(ExitOf(pair));
  }
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), ends), pairs_.end());
  // At once, even inside another callback: the leaving collider is alive only until it is freed.
  for (const Event& exit : exits) DeliverExit(exit);
}

void ContactTracker::Clear() {
  pairs_.clear();
  // During delivery the queue is still being walked, so it is left for DeliverQueued to empty.
  // With pairs_ empty, the remaining enter and stay events find no pair and are dropped.
  if (!delivering_) queue_.clear();
}

// The pointer leads into pairs_ and holds only until that list changes, so it must not be used
// after a callback.
ContactTracker::Pair* ContactTracker::FindPair(uint64_t first_id, uint64_t second_id) {
  auto found = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(first_id, second_id),
                                [](const Pair& pair, const std::pair<uint64_t, uint64_t>& key) {
                                  return KeyLess(pair.firstId, pair.secondId, key.first, key.second);
                                });
  if (found == pairs_.end() || found->firstId != first_id || found->secondId != second_id) return nullptr;
  return &*found;
}

void ContactTracker::DeliverQueued() {
  delivering_ = true;
  for (size_t i = 0; i < queue_.size(); ++i) {
    Event event = queue_[i];
    Deliver(event);
  }
  queue_.clear();
  delivering_ = false;
}

void ContactTracker::Deliver(const Event& event) {
  if (event.kind == EventKind::TriggerExit) {
    DeliverExit(event);
    return;
  }
  for (int side = 0; side < 2; ++side) {
    // Each side is told only while the pair stands: an earlier callback may have ended it.
    Pair* pair = FindPair(event.firstId, event.secondId);
    if (!pair || !event.first || !event.second) return;
    Collider* self = side == 0 ? event.first.get() : event.second.get();
    Collider* other = side == 0 ? event.second.get() : event.first.get();
    // Set before the callback: if that callback switches a collider off, ColliderRemoved must
    // already see that this side is owed an exit.
    if (event.kind == EventKind::TriggerEnter) pair->entered[side] = true;
    if (event.kind == EventKind::TriggerStay && !pair->entered[side]) continue;
    if (event.kind == EventKind::CollisionEnter) {
      Collision collision = MakeCollision(event.first.get(), event.second.get(), contacts_[event.contacts], side == 0);
      DeliverToSide(event.kind, self, other, &collision);
    } else {
      DeliverToSide(event.kind, self, other, nullptr);
    }
  }
}

void ContactTracker::DeliverExit(const Event& event) {
  for (int side = 0; side < 2; ++side) {
    // Checked again for the second side, as the first side's callback may have destroyed either
    // collider.
    if (!event.exitTo[side] || !event.first || !event.second) continue;
    Collider* self = side == 0 ? event.first.get() : event.second.get();
    Collider* other = side == 0 ? event.second.get() : event.first.get();
    DeliverToSide(EventKind::TriggerExit, self, other, nullptr);
  }
}

void ContactTracker::DeliverToSide(EventKind kind, Collider* self, Collider* other, const Collision* collision) {
  GameObject* own_object = self->gameObject();
  // The body is looked up before the first callback, which could reparent or switch off objects.
  // When body and collider share an object it is told once; with the body on a parent, the
  // collider's object is told first, then the parent.
  Rigidbody* body = self->attachedRigidbody();
  GameObject* body_object = body ? body->gameObject() : nullptr;
  Ref<Collider> other_alive(other);
  Ref<Collider> self_alive(self);
  Ref<GameObject> body_alive(body_object);
  DeliverToObject(own_object, kind, other, collision);
  if (body_alive && body_object != own_object && other_alive && self_alive) {
    DeliverToObject(body_object, kind, other, collision);
  }
}

void ContactTracker::DeliverToObject(GameObject* object, EventKind kind, Collider* other, const Collision* collision) {
  if (!object || object->isDestroyed() || !object->activeInHierarchy()) return;
  // One reusable receiver list per nesting depth (a callback may switch a shape off, which
  // delivers exits at once), so delivering events does not allocate once warm.
  // Deques: growing one keeps the lists of the outer calls where they are.
  static std::deque<std::vector<Component*>> found_by_depth;
  static std::deque<std::vector<Ref<Component>>> receivers_by_depth;
  static size_t depth = 0;
  if (receivers_by_depth.size() <= depth) {
    found_by_depth.resize(depth + 1);
    receivers_by_depth.resize(depth + 1);
  }
  std::vector<Component*>& components = found_by_depth[depth];
  std::vector<Ref<Component>>& receivers = receivers_by_depth[depth];
  struct DepthGuard {
    size_t& depth;
    std::vector<Ref<Component>>& receivers;
    ~DepthGuard() {
      receivers.clear();  // lets go of the components' lifetime tokens
      --depth;
    }
  } guard{++depth, receivers};
  components.clear();
  object->GetComponents(components);
  // Held as Refs before the first callback, so a component destroyed by an earlier receiver reads
  // as null and is skipped; the raw pointers in `components` could not show that.
  receivers.assign(components.begin(), components.end());
  Ref<Collider> other_alive(other);
  for (size_t index = 0; index < receivers.size(); ++index) {
    Ref<Component>& receiver = receivers[index];
    Component* component = receiver.get();
    if (!component || !other_alive) continue;
    // Tested before each receiver, since an earlier one may have switched the object off; the
    // remaining components are then not told.
    if (object->isDestroyed() || !object->activeInHierarchy()) return;
    switch (kind) {
      case EventKind::CollisionEnter:
        Engine::Guarded(component, "OnCollisionEnter", [&] { component->OnCollisionEnter(*collision); });
        break;
      case EventKind::TriggerEnter:
        Engine::Guarded(component, "OnTriggerEnter", [&] { component->OnTriggerEnter(other); });
        break;
      case EventKind::TriggerStay:
        Engine::Guarded(component, "OnTriggerStay", [&] { component->OnTriggerStay(other); });
        break;
      case EventKind::TriggerExit:
        Engine::Guarded(component, "OnTriggerExit", [&] { component->OnTriggerExit(other); });
        break;
    }
  }
}

}  // namespace gridlot
