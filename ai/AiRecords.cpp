/*
 * Registers each settings record with the type registry during static initialisation and holds the
 * table of fields that are kept within 0..1 at edit time. The records themselves come from the
 * header; here they are only named. The table is built on first use and then stays put, and the
 * data lint looks up a component's type name in it to learn which dotted fields to test.
 */
#include "ai/AiRecords.h"

namespace nr::ai {

namespace {
// The records as types of their own, so `nightreel --types animgroup` shows what a group holds.
[[maybe_unused]] const bool kRegistered = [] {
    // The base goes in first because each record names "AiRecord" as its base. registerRecord
    // returns true in every case, so the && chain below runs to its end; a false would leave the
    // later records unregistered.
    TypeInfo base;
    base.name = "AiRecord";
    Registry::get().add(std::move(base));
    return registerRecord<animgroup>() && registerRecord<animpara>() && registerRecord<soundgroup>() &&
           registerRecord<soundpara>() && registerRecord<layergroup>() && registerRecord<navmov>() &&
           registerRecord<meleeA>() && registerRecord<rangedA>() && registerRecord<general>() &&
           registerRecord<animogroup>() && registerRecord<animparamo>() && registerRecord<songroup>() &&
           registerRecord<soundvol>() && registerRecord<laye>() && registerRecord<navigmovi>() &&
           registerRecord<meleee>() && registerRecord<rang>() && registerRecord<genpara>() &&
           registerRecord<animigroup>() && registerRecord<animpar>() && registerRecord<soundigroup>() &&
           registerRecord<soundparoma>() && registerRecord<lay>() && registerRecord<naviig>() &&
           registerRecord<meattack>() && registerRecord<raattack>() && registerRecord<geni>() &&
           registerRecord<animingroupiii>() && registerRecord<animparami>() && registerRecord<soundingroup>() &&
           registerRecord<soundvolo>() && registerRecord<navigati>() && registerRecord<generaling>() &&
           registerRecord<animsgroup>() && registerRecord<animparam>() && registerRecord<soundsgroup>() &&
           registerRecord<soundvalo>() && registerRecord<navigM>() && registerRecord<gener>();
}();

// The enemy and the aggressive NPC keep the same set; their alert and jump volumes stay as typed.
std::vector<std::string> attackerClamps() {
    // Two fractions and eleven volumes make 13 names. Each must match the "group.field" spelling
    // used in scene data, or the lint won't find the field.
    std::vector<std::string> f = {"meleeAttack.damageTimeNormalized", "rangedAttack.projectileLaunchTime"};
    for (const char* v : {"chaseVolume", "detectionVolume", "dieVolume", "gotHitVolume", "idleVolume",
                          "meleeAttackVolume", "rangedAttackVolume", "reloadVolume", "retreatVolume",
                          "wanderingVolume", "woundedVolume"})
        f.push_back(std::string("soundsVolume.") + v);
    return f;
}
}  // namespace

const std::vector<EditClamp>& editClamps() {
    // A function-local static is built once, on the first call, so references and pointers into it
    // stay valid for the rest of the run.
    static const std::vector<EditClamp> table = [] {
        std::vector<EditClamp> t;
        t.push_back({"AdvancedAiEnemy", attackerClamps()});
        t.push_back({"AdvancedAiNpcAggressive", attackerClamps()});
        // The defender's list has 10 names: one fraction and nine volumes, with followVolume in
        // place of the retreat, wandering and wounded ones.
        std::vector<std::string> d = {"rangedAttack.projectileLaunchTime"};
        for (const char* v : {"chaseVolume", "detectionVolume", "dieVolume", "followVolume", "gotHitVolume",
                              "idleVolume", "meleeAttackVolume", "rangedAttackVolume", "reloadVolume"})
            d.push_back(std::string("soundsVolume.") + v);
        t.push_back({"AdvancedAiDefender", d});
        return t;
    }();
    return table;
}

// The text is compared, not the pointer. A type without an entry gives null, which callers must
// test for.
const std::vector<std::string>* editClampFields(std::string_view type) {
    for (auto& c : editClamps())
        if (type == c.type) return &c.fields;
    return nullptr;
}

}  // namespace nr::ai
