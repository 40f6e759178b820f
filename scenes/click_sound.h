#pragma once
// The scene's button click: every button of the scene, built so far, plays the click source when pressed.
#include "platform/audio.h"
#include "platform/engine.h"

namespace patrol {

void ClickOnEveryButton(Engine& engine, AudioSource* click);

}  // namespace patrol
