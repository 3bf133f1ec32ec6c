#include "flow/Dead.h"

#include <filesystem>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(Dead, "Behaviour", NR_REQUIRED(Grob), NR_REQUIRED(Leng), NR_REQUIRED(GrobClose), NR_OP(Up), NR_OP(END),
            NR_OP(LOAD), NR_PROP("closeLength", closeLength))

void Dead::onStart() { start("Up", Up()); }

Sequence Dead::Up() {
    co_await wait(3);
    float length = playClose();
    co_await wait(length);
    start("END", END());
}

Sequence Dead::END() {
    co_await wait(1.45f);
    showObject(Leng, true);
    co_await wait(3);
    FadeInOut::darken(0.1f);
    co_await wait(5);
    start("LOAD", LOAD());
}

Sequence Dead::LOAD() {
    co_await wait(1);
    co_await loadSceneAsync("MainMenu");
}

// Plays GrobClose on the coffin and returns its length. The clip is read from data/clips so that
// the timing holds even where no animation player is attached to the coffin.
float Dead::playClose() {
    closeLength_ = 0;
    if (!required(Grob, "Grob")) return 0;
    if (GrobClose.empty()) {
        missingField("GrobClose");
        return 0;
    }
    std::string err;
    std::string name = GrobClose.find('/') == std::string::npos ? "clips/" + GrobClose : GrobClose;
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) name += ".json";
    if (!Assets::isSafeName(name, err)) {
        log().error("{}: Dead on \"{}\": GrobClose: {}", object().scene().name(), object().path(), err);
        return 0;
    }
    for (const std::string& root : Assets::get().roots()) {
        std::filesystem::path p = std::filesystem::path(root) / name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        auto clip = loadClipFile(p.string(), err);
        if (!clip) {
            log().error("{}: Dead on \"{}\": {}", object().scene().name(), object().path(), err);
            return 0;
        }
        closeLength_ = clip->length;
        // engine/anim has no scene component for its clip player yet; the coffin is played here
        // once it lands. The wait keeps the clip's length meanwhile.
        return closeLength_;
    }
    log().error("{}: Dead on \"{}\": no clip \"{}\" in the data folders", object().scene().name(), object().path(), name);
    return 0;
}

}  // namespace nr
