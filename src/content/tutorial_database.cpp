/*
 * Finds the tutorial of a level, comparing level addresses, and gives access to its steps.
 */
#include "content/tutorial_database.h"

#include <cassert>
#include <cstddef>

namespace gridlot {

const TutorialInfo::TutorialStep& TutorialInfo::GetStep(int index) const {
  // The check disappears when NDEBUG is defined, so callers must keep the index in range
  // themselves.
  assert(index >= 0 && index < StepsCount() && "TutorialInfo::GetStep: index outside the steps");
  return steps[std::size_t(index)];
}

const TutorialInfo* TutorialDatabase::GetTutorial(const Level* level) const {
  for (const TutorialInfo& tutorial : tutorials)
    if (tutorial.level == level) return &tutorial;
  return nullptr;
}

}  // namespace gridlot
