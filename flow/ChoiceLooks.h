#pragma once
// Shows which of a setting's choices is the current one: the integer stored under `key` (absent
// reads 0) is compared with each of `values`, and the look of the matching choice (`selected`,
// same order) is shown while the others are hidden; `unselected` (optional, same order) the other
// way round. Refresh runs as the scene starts; the choice buttons bind it after their own step.
#include <string>
#include <vector>

#include "game/GameBehaviour.h"

namespace nr {

class ChoiceLooks : public GameBehaviour {
    NR_TYPE(ChoiceLooks)
public:
    std::string key;
    std::vector<int> values;
    std::vector<ObjectRef> selected;
    std::vector<ObjectRef> unselected;

    void onStart() override { Refresh(); }
    void Refresh();
};

}  // namespace nr
