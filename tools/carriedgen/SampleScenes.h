#pragma once
// The first-run sample pictures: a few synthetic outdoor scenes, the same
// pixels at every run.
#include <memory>

#include "imaging/core/DibBitmap.h"

int SampleSceneCount();
const char* SampleSceneName(int index);
std::unique_ptr<TDibBitmap> RenderSampleScene(int index, int width, int height);
