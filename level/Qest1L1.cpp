/*
 * Waits 2 s from onStart(), shows three objects together and removes its own object, so the
 * sequence runs once.
 */
#include "level/Qest1L1.h"

namespace nr {

NR_REGISTER(Qest1L1, "LevelBehaviour",
    NR_REQUIRED(Qest1), NR_REQUIRED(ZapiskaRUS), NR_REQUIRED(ZapiskaENG))

void Qest1L1::onStart() { start("Task", Task()); }

Sequence Qest1L1::Task() {
    co_await wait(2);
    show(Qest1);
    show(ZapiskaRUS);
    show(ZapiskaENG);
    destroySelf();
}

}  // namespace nr
